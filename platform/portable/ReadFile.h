// Reads a whole file that someone else may have put there.
#pragma once

#include "Posix.h"
#include "UniqueFd.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

/// What the regular file open at `file`, of `status`, holds from its start, when that is at most `most` bytes. A file
/// that holds more, EINVAL, is read no further than one byte past `most`: the size in `status` is only what it held
/// when it was looked at, and one that the kernel makes up as it is read, as in /proc, says 0 whatever it gives.
inline std::optional<std::string> readWholeFile(int file, const struct stat& status, size_t most) {
    if (static_cast<uintmax_t>(status.st_size) > most) {
        errno = EINVAL;
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(status.st_size));
    if (!readAll(file, bytes, most + 1)) {
        return std::nullopt;
    }
    if (bytes.size() > most) {
        errno = EINVAL;
        return std::nullopt;
    }
    return bytes;
}

/// Nothing, with `errno` set, for a file that cannot be read. EINVAL stands for a folder, a pipe or a device, which
/// might never end, and for a file of more than `most` bytes (2 GiB or more by default), as `readWholeFile` says.
inline std::optional<std::string> readRegularFile(const std::string& path, off_t most = INT_MAX) {
    const UniqueFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0) {
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    return readWholeFile(file.get(), status, static_cast<size_t>(std::min<off_t>(most, INT_MAX)));
}

} // namespace platform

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

/// Nothing, with `errno` set, for a file that cannot be read. EINVAL stands for a folder, a pipe or a device, which
/// might never end, and for a file of more than `most` bytes (2 GiB or more by default), of which no more than one
/// byte past `most` is read.
inline std::optional<std::string> readRegularFile(const std::string& path, off_t most = INT_MAX) {
    const UniqueFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0) {
        return std::nullopt;
    }
    const auto bound = static_cast<size_t>(std::min<off_t>(most, INT_MAX));
    if (!S_ISREG(status.st_mode) || static_cast<uintmax_t>(status.st_size) > bound) {
        errno = EINVAL;
        return std::nullopt;
    }
    // The size is only what the file held when it was looked at: one that grows meanwhile holds more, and one that the
    // kernel makes up as it is read, as in /proc, says 0 whatever it gives.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(status.st_size));
    if (!readAll(file.get(), bytes, bound + 1)) {
        return std::nullopt;
    }
    if (bytes.size() > bound) {
        errno = EINVAL;
        return std::nullopt;
    }
    return bytes;
}

} // namespace platform

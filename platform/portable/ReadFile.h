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
/// might never end, and for a file of more than `most` bytes (2 GiB or more by default), which is not read.
inline std::optional<std::string> readRegularFile(const std::string& path, off_t most = INT_MAX) {
    const UniqueFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0) {
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode) || status.st_size > std::min<off_t>(most, INT_MAX)) {
        errno = EINVAL;
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(status.st_size));
    return readAll(file.get(), bytes) ? std::optional(std::move(bytes)) : std::nullopt;
}

} // namespace platform

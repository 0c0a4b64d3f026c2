// Opens and reads a file that someone else may have put there, as a regular file only and without waiting on a pipe
// or device.
#pragma once

#include "Posix.h"
#include "ReadFile.h"
#include "UniqueFd.h"

#include <climits>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

/// Opens only a regular file, and fills `status` with what was opened. Anything else is refused at once: opening a
/// pipe waits for its other end, which may never come, and opening a terminal could make it ours. The descriptor
/// blocks as usual unless `flags` say otherwise. Empty on failure.
inline UniqueFd openRegularFile(const char* path, int flags, mode_t mode, struct stat& status) {
    UniqueFd file{openWithoutWaiting(path, flags | O_NOCTTY | O_CLOEXEC, mode)};
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return file;
}

/// Opens a file to be read whole, as the source of a copy or an archive's input: a regular file, following links, and
/// not one that the kernel makes up as it is read, which may never end. `status` is what was opened. Empty on
/// failure.
inline UniqueFd openSourceFile(const char* path, struct stat& status) {
    UniqueFd file = openRegularFile(path, O_RDONLY, 0, status);
    if (!file || isMadeUpByTheKernel(file.get())) {
        return {};
    }
    return file;
}

/// The bytes of a file to be read whole, opened as `openSourceFile` opens it, of less than 2 GiB. Nothing, with `errno`
/// set, on failure.
inline std::optional<std::string> readSourceFile(const char* path) {
    struct stat status {};
    const UniqueFd file = openSourceFile(path, status);
    return file ? readWholeFile(file.get(), status, INT_MAX) : std::nullopt;
}

} // namespace platform

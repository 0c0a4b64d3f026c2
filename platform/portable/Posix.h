// The small differences between the POSIX of macOS and of Linux, each behind one helper.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

/// POSIX `strerror_r`, in place of which glibc gives C++ a variant of its own: 0, or the error number of a failure.
inline int errorText(int error, char* out, size_t size) {
#ifdef __GLIBC__
    const char* text = strerrordesc_np(error);
    if (!text) {
        return EINVAL;
    }
    if (size <= std::strlen(text)) {
        return ERANGE;
    }
    std::memcpy(out, text, std::strlen(text) + 1);
    return 0;
#else
    return strerror_r(error, out, size);
#endif
}

/// A thread's identifier as a number, for log lines.
inline std::uintptr_t threadNumber(pthread_t thread) {
#ifdef __APPLE__
    return reinterpret_cast<std::uintptr_t>(thread);
#else
    return thread;
#endif
}

/// The name that macOS has for the machine that `uname` reports.
inline std::string_view machineName(std::string_view reported) {
    return reported == "aarch64" ? "arm64" : reported;
}

/// When the file was created, in seconds since the epoch. -1 on failure, and where the file system does not know.
inline std::int64_t birthTime(const char* path) {
#ifdef __APPLE__
    struct stat status {};
    return stat(path, &status) == 0 ? status.st_birthtime : -1;
#else
    struct statx status {};
    const bool known = statx(AT_FDCWD, path, 0, STATX_BTIME, &status) == 0 && (status.stx_mask & STATX_BTIME) != 0;
    return known ? status.stx_btime.tv_sec : -1;
#endif
}

/// Overwrites a secret with zeros, in a way that the optimiser cannot drop.
inline void wipe(void* secret, size_t size) {
#ifdef __APPLE__
    memset_s(secret, size, 0, size);
#else
    explicit_bzero(secret, size);
#endif
}

/// Appends all that is left to read to `bytes`, through signals. False, with `errno` set, when an error ends it.
inline bool readAll(int fd, std::string& bytes) {
    char block[4096];
    for (ssize_t size = 0; (size = ::read(fd, block, sizeof block)) != 0;) {
        if (size > 0) {
            bytes.append(block, static_cast<size_t>(size));
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

/// How many bytes a write to `fd` may still add before the process's file size limit, at which a write raises
/// SIGXFSZ, which ends a host that leaves it at its default. SIZE_MAX where no limit binds, as for all but regular
/// files.
inline size_t roomBelowSizeLimit(int fd) {
    rlimit limit{};
    struct stat status {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || fstat(fd, &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        return SIZE_MAX;
    }
    const int flags = fcntl(fd, F_GETFL);
    const off_t position = flags >= 0 && (flags & O_APPEND) != 0 ? status.st_size : lseek(fd, 0, SEEK_CUR);
    if (position < 0) {
        return SIZE_MAX;
    }
    const auto written = static_cast<uintmax_t>(position);
    const auto room = limit.rlim_cur > written ? limit.rlim_cur - written : 0;
    return static_cast<size_t>(std::min<uintmax_t>(room, SIZE_MAX));
}

/// Writes all of `bytes`, through short writes and signals. False, with `errno` set, when it cannot. At the file size
/// limit it writes what fits and fails with EFBIG, as on a full disk, instead of raising SIGXFSZ.
inline bool writeAll(int fd, std::string_view bytes) {
    const size_t room = roomBelowSizeLimit(fd);
    const bool fits = bytes.size() <= room;
    bytes = bytes.substr(0, room);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
        } else if (errno != EINTR) {
            return false;
        }
    }
    if (!fits) {
        errno = EFBIG;
    }
    return fits;
}

} // namespace platform

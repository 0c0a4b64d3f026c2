// The small differences between the POSIX of macOS and of Linux, each behind one helper.
#pragma once

#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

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

namespace detail {

/// Opens `path` without blocking, and tries it again while a lease on it is being broken, for at most a minute, longer
/// than the system gives a holder. Nothing blocks, so a pipe put at the path meanwhile is not waited for; but a holder
/// that takes a new lease at once after each break wins every try.
inline int openTryingAgain(const char* path, int flags, mode_t mode) {
    constexpr timespec kPause{0, 10'000'000};
    constexpr int kTries = 6'000;
    int fd = ::open(path, flags | O_NONBLOCK, mode);
    for (int tries = 1; fd < 0 && errno == EWOULDBLOCK && tries < kTries; ++tries) {
        nanosleep(&kPause, nullptr);
        fd = ::open(path, flags | O_NONBLOCK, mode);
    }
    if (fd >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

#ifdef __linux__
/// The regular file that `path` names, held without being opened, so that no lease is broken and no pipe waited for.
/// Empty for anything else, for nothing, and where `flags` ask for a new file alone.
inline UniqueFd lookUpRegularFile(const char* path, int flags) {
    if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        return {};
    }
    UniqueFd found{::open(path, O_PATH | O_CLOEXEC | (flags & (O_NOFOLLOW | O_DIRECTORY)))};
    struct stat status {};
    return found && fstat(found.get(), &status) == 0 && S_ISREG(status.st_mode) ? std::move(found) : UniqueFd{};
}

/// Opens the file that `found` holds, through its link in /proc, which leads to it wherever its names have gone. The
/// system judges the permissions and breaks a lease as for any open of the file.
inline int openAgain(int found, int flags) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", found);
    // The file exists, and the link is one to follow.
    return ::open(link, flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW));
}
#endif

} // namespace detail

/// Opens `path` without waiting for the other end of a pipe, which may never come: one that nobody reads fails with
/// ENXIO. A lease on a regular file, which its holder is asked to give up, is waited for as a blocking open of that
/// file would, until the holder gives it up or the system breaks it; a pipe put in the file's place meanwhile is not
/// opened. The descriptor blocks unless `flags` ask otherwise. -1, with `errno` set, on failure.
///
/// Where /proc is missing, a lease is waited for by trying again, for at most a minute. macOS has no leases.
inline int openWithoutWaiting(const char* path, int flags, mode_t mode) {
#ifdef __linux__
    // The open of the file that was found blocks in the kernel while the lease is broken, and holds the file meanwhile,
    // so that its holder cannot take a new lease.
    if (const UniqueFd found = detail::lookUpRegularFile(path, flags)) {
        const int fd = detail::openAgain(found.get(), flags);
        // Without /proc, or without room for a second descriptor, the path is opened as below.
        if (fd >= 0 || (errno != ENOENT && errno != EMFILE)) {
            return fd;
        }
    }
#endif
    return detail::openTryingAgain(path, flags, mode);
}

/// Whether the kernel makes the file up as it is read, as in /proc and /sys, where a regular file's stated size says
/// nothing of what it gives: often nothing, at times without end.
inline bool isMadeUpByTheKernel(int fd) {
#ifdef __linux__
    constexpr decltype(statfs::f_type) kMadeUp[] = {PROC_SUPER_MAGIC,    SYSFS_MAGIC,      DEBUGFS_MAGIC,
                                                    TRACEFS_MAGIC,       SECURITYFS_MAGIC, CGROUP_SUPER_MAGIC,
                                                    CGROUP2_SUPER_MAGIC, BINFMTFS_MAGIC};
    struct statfs system {};
    return fstatfs(fd, &system) == 0 && std::ranges::count(kMadeUp, system.f_type) > 0;
#else
    return false;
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

/// The most bytes that a file of this process may hold, or UINTMAX_MAX. It binds regular files only.
inline uintmax_t fileSizeLimit() {
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : UINTMAX_MAX;
}

/// How many bytes a write to `fd` may still add before the file size limit. SIZE_MAX where no limit binds, as for all
/// but regular files.
inline size_t roomBelowSizeLimit(int fd) {
    const uintmax_t limit = fileSizeLimit();
    struct stat status {};
    if (limit == UINTMAX_MAX || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return SIZE_MAX;
    }
    const int flags = fcntl(fd, F_GETFL);
    const off_t position = flags >= 0 && (flags & O_APPEND) != 0 ? status.st_size : lseek(fd, 0, SEEK_CUR);
    if (position < 0) {
        return SIZE_MAX;
    }
    const auto written = static_cast<uintmax_t>(position);
    return static_cast<size_t>(std::min<uintmax_t>(limit > written ? limit - written : 0, SIZE_MAX));
}

/// While it lives, a write of the calling thread that starts at the process's file size limit fails with EFBIG, as on a
/// full disk, instead of raising SIGXFSZ, which ends a host that leaves that signal at its default action. A write
/// that crosses the limit comes up short, as ever.
///
/// The limit may change at any moment, from any thread or even another process, so no look at it before a write can
/// make sure. Holding the signal back can: Linux sends it to the thread that wrote, where it waits, and is taken
/// before the thread's mask is restored. [the creating thread only]
class SizeSignalHeld {
public:
    SizeSignalHeld() {
        sigemptyset(&m_signal);
        sigaddset(&m_signal, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &m_signal, &m_before);
        m_heldBefore = sigismember(&m_before, SIGXFSZ) == 1;
        // One that was already waiting is not ours to take.
        m_waitedBefore = m_heldBefore && isWaiting();
    }
    SizeSignalHeld(const SizeSignalHeld&) = delete;
    SizeSignalHeld& operator=(const SizeSignalHeld&) = delete;
    ~SizeSignalHeld() {
        const int error = errno;
        if (m_stopped && !m_waitedBefore && isWaiting()) {
            int taken = 0;
            sigwait(&m_signal, &taken);
        }
        if (!m_heldBefore) {
            pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
        }
        errno = error;
    }

    /// One `write`, through signals: what it returns.
    ssize_t write(int fd, const void* bytes, size_t size) {
#ifdef __APPLE__
        // macOS sends the signal to the process, where another thread may take it. Looking first leaves it only a
        // limit set meanwhile.
        if (size > 0 && roomBelowSizeLimit(fd) == 0) {
            m_stopped = true;
            errno = EFBIG;
            return -1;
        }
#endif
        ssize_t written = 0;
        do {
            written = ::write(fd, bytes, size);
        } while (written < 0 && errno == EINTR);
        m_stopped |= written < 0 && errno == EFBIG;
        return written;
    }

private:
    bool isWaiting() const {
        sigset_t waiting;
        return sigpending(&waiting) == 0 && sigismember(&waiting, SIGXFSZ) == 1;
    }

    sigset_t m_signal{};
    sigset_t m_before{};
    bool m_heldBefore = false;
    bool m_waitedBefore = false;
    bool m_stopped = false;
};

/// Writes all of `bytes`, through short writes and signals. False, with `errno` set, when it cannot. At the file size
/// limit it writes what fits and fails with EFBIG, as on a full disk, instead of raising SIGXFSZ.
inline bool writeAll(int fd, std::string_view bytes) {
    SizeSignalHeld held;
    while (!bytes.empty()) {
        const ssize_t written = held.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

/// Writes `text` to the descriptor of a standard stream, after what stdio holds for it. Where the stream is a file at
/// the host's size limit, the text is lost there, as on a full disk, where stdio would raise SIGXFSZ.
inline void writeAfterStdio(std::FILE* stream, std::string_view text) {
    std::fflush(stream);
    writeAll(fileno(stream), text);
}

} // namespace platform

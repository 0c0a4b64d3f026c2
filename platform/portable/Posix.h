// The small differences between the POSIX of macOS and of Linux, each behind one helper.
#pragma once

#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <poll.h>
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

/// `fd`, opened without blocking, made to block unless `flags` ask otherwise; -1, with `errno` set, where it cannot be.
inline int blockingUnlessAsked(int fd, int flags) {
    if (fd >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

/// Opens `path` again without blocking, after a pause each time, while a lease on it is being broken, for at most a
/// minute, longer than the system gives a holder. Nothing blocks, so a pipe put at the path meanwhile is not waited
/// for; but a holder that takes a new lease at once after each break wins every try.
inline int openTryingAgain(const char* path, int flags, mode_t mode) {
    constexpr timespec kPause{0, 10'000'000};
    constexpr int kTries = 6'000;
    int fd = -1;
    for (int tries = 1; tries < kTries; ++tries) {
        nanosleep(&kPause, nullptr);
        fd = ::open(path, flags | O_NONBLOCK, mode);
        if (fd >= 0 || errno != EWOULDBLOCK) {
            break;
        }
    }
    return fd;
}

/// `fd` unless it is something else than a regular file, which is closed: -1 with EWOULDBLOCK then.
inline int onlyRegularFile(int fd) {
    struct stat status {};
    if (fd >= 0 && fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EWOULDBLOCK;
        return -1;
    }
    return fd;
}

#ifdef __linux__
/// Whether a look-up or an open through /proc that failed with `error` leaves the path to be tried again: /proc is
/// missing, no descriptor is left, or the file has gone meanwhile.
inline bool leavesTryingAgain(int error) {
    return error == ENOENT || error == EMFILE || error == ENFILE;
}

/// Opens the file at `path` whose lease the system has begun to break, once the holder has given it up or the system
/// has broken it, as a blocking open would. The file that is found is opened through its link in /proc, which leads to
/// it wherever its names have gone; that open waits in the kernel and holds the file meanwhile, so that the holder
/// cannot take a new lease. It must be a regular file: what a blocking open would have found is no longer at the path.
/// Nothing where the path is to be tried again instead.
inline std::optional<int> openLeased(const char* path, int flags) {
    UniqueFd found{::open(path, O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW))};
    struct stat status {};
    if (!found || fstat(found.get(), &status) != 0) {
        return leavesTryingAgain(errno) ? std::nullopt : std::optional{-1};
    }
    if (!S_ISREG(status.st_mode)) {
        errno = EWOULDBLOCK;
        return -1;
    }
    // The calling thread's own descriptors, which are not the process's where it has unshared them.
    char link[40];
    std::snprintf(link, sizeof link, "/proc/thread-self/fd/%d", found.get());
    int fd = -1;
    do {
        // The file exists, and the link is one to follow.
        fd = ::open(link, flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return leavesTryingAgain(errno) ? std::nullopt : std::optional{-1};
    }
    // The look-up took the lowest free number, which an open of the path would have given.
    if (dup3(fd, found.get(), flags & O_CLOEXEC) == found.get()) {
        ::close(fd);
        return found.release();
    }
    return fd;
}
#endif

} // namespace detail

/// Opens `path` as the system opens it, with `flags` and `mode`, but without waiting for the other end of a pipe, which
/// may never come: one that nobody reads fails with ENXIO. The descriptor is the lowest free one, and blocks unless
/// `flags` ask otherwise. -1, with `errno` set, on failure.
///
/// A lease on a regular file, which its holder is asked to give up, is waited for as a blocking open of that file
/// would, until the holder gives it up or the system breaks it. Once a lease has been met, only a regular file is
/// opened: a pipe or device put in the file's place meanwhile fails at once with EWOULDBLOCK. Where /proc is missing or
/// no descriptor is left, the lease is waited for by trying again, for at most a minute. A caller that asks for
/// O_NONBLOCK gets what the system gives a non-blocking open of a leased file, EWOULDBLOCK, at once. macOS has no
/// leases.
inline int openWithoutWaiting(const char* path, int flags, mode_t mode) {
    const int fd = ::open(path, flags | O_NONBLOCK, mode);
    if (fd >= 0 || errno != EWOULDBLOCK || (flags & O_NONBLOCK) != 0) {
        return detail::blockingUnlessAsked(fd, flags);
    }
#ifdef __linux__
    if (const std::optional<int> leased = detail::openLeased(path, flags)) {
        return *leased;
    }
#endif
    return detail::blockingUnlessAsked(detail::onlyRegularFile(detail::openTryingAgain(path, flags, mode)), flags);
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

/// Appends all that is left to read to `bytes`, through signals, until they hold `most` bytes. False, with `errno`
/// set, when an error ends it.
inline bool readAll(int fd, std::string& bytes, size_t most = SIZE_MAX) {
    char block[4096];
    while (bytes.size() < most) {
        const ssize_t size = ::read(fd, block, std::min(sizeof block, most - bytes.size()));
        if (size == 0) {
            break;
        }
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

namespace detail {

/// Whether `signal` waits for the calling thread itself rather than for the whole process, as a signal that the kernel
/// raises at a failed write does. A thread's own waiting signal takes in another of its kind, a process's does not.
enum class OwnWaiting { No, Yes, Unknown };

/// Whether `signal` is in the set that `digits`, the hexadecimal value of a line of a thread's record, spells.
inline OwnWaiting inWaitingSet(std::string_view digits, int signal) {
    digits.remove_prefix(std::min(digits.find_first_not_of(" \t"), digits.size()));
    unsigned long long waiting = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), waiting, 16);
    if (error != std::errc{} || last != digits.data() + digits.size()) {
        return OwnWaiting::Unknown;
    }
    return (waiting >> (signal - 1) & 1U) != 0 ? OwnWaiting::Yes : OwnWaiting::No;
}

/// As `ownWaiting`, from the record of a thread that `record` reads, as the kernel shows it in /proc. The line of the
/// thread's own waiting signals lies behind that of the user's groups, which may be long, so the record is read a
/// block at a time, and the end of each block is kept in case the line starts there.
inline OwnWaiting ownWaitingIn(int record, int signal) {
    constexpr std::string_view kField = "\nSigPnd:";
    constexpr size_t kKept = 64; // more than the line holds
    constexpr size_t kBlock = 4096;
    char text[kKept + kBlock];
    size_t size = 0;
    for (;;) {
        const ssize_t read = ::read(record, text + size, sizeof text - size);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return OwnWaiting::Unknown;
        }
        size += static_cast<size_t>(read);
        const std::string_view seen{text, size};
        const size_t field = seen.find(kField);
        const size_t end = field == std::string_view::npos ? field : seen.find('\n', field + kField.size());
        if (end != std::string_view::npos) {
            return inWaitingSet(seen.substr(field + kField.size(), end - field - kField.size()), signal);
        }
        const size_t kept = std::min(size, kKept);
        std::memmove(text, text + size - kept, kept);
        size = kept;
    }
}

inline OwnWaiting ownWaiting(int signal) {
#ifdef __linux__
    // Only the kernel's record of the thread tells the two sets apart: sigpending shows them together.
    const UniqueFd record{::open("/proc/thread-self/status", O_RDONLY | O_CLOEXEC)};
    return record ? ownWaitingIn(record.get(), signal) : OwnWaiting::Unknown;
#else
    (void)signal;
    return OwnWaiting::Unknown;
#endif
}

/// Takes one `signal`, which the calling thread blocks, if one waits; its own before the process's. Never waits.
inline void takeWaiting(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
#ifdef __APPLE__
    sigset_t waiting;
    int taken = 0;
    if (sigpending(&waiting) == 0 && sigismember(&waiting, signal) == 1) {
        sigwait(&only, &taken);
    }
#else
    constexpr timespec kNow{0, 0};
    while (sigtimedwait(&only, nullptr, &kNow) < 0 && errno == EINTR) {
    }
#endif
}

#ifdef __APPLE__
/// While it lives, a write to the pipe or socket `fd` that finds its reader gone fails with EPIPE without raising
/// SIGPIPE. macOS raises it for a pipe in the process, where another thread may take it, so holding it in the thread
/// would not do. Other writes of the same open file meanwhile get no signal either.
class PipeSignalOff {
public:
    explicit PipeSignalOff(int fd) : m_fd(fd) {
        struct stat status {};
        m_set = fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) &&
                fcntl(fd, F_GETNOSIGPIPE) == 0 && fcntl(fd, F_SETNOSIGPIPE, 1) == 0;
    }
    PipeSignalOff(const PipeSignalOff&) = delete;
    PipeSignalOff& operator=(const PipeSignalOff&) = delete;
    ~PipeSignalOff() {
        if (m_set) {
            fcntl(m_fd, F_SETNOSIGPIPE, 0);
        }
    }

private:
    int m_fd;
    bool m_set = false;
};
#endif

} // namespace detail

/// While it lives, a write of the calling thread fails instead of raising a signal that ends a host that leaves it at
/// its default action: with EFBIG, as on a full disk, where it starts at the process's file size limit (SIGXFSZ), and
/// with EPIPE where the reader of its pipe or socket has gone (SIGPIPE). A write that crosses the limit comes up
/// short, as ever; so does one whose reader leaves while it waits for room, and it raises nothing either. Afterwards,
/// the signals that wait, for the thread and for the process, are those that waited before.
///
/// The limit may change at any moment, from any thread or even another process, and a reader may leave at any moment,
/// so no look before a write can make sure. Holding the signals back can: Linux sends them to the thread that wrote,
/// where they wait, and are taken before the thread's mask is restored. On the common path, that of a host that
/// blocks neither and a write that is whole, it costs the two mask calls alone.
///
/// What stays: a SIGPIPE or SIGXFSZ that another process sends to the calling thread while a write runs that may raise
/// one (one that fails with EPIPE or EFBIG, or comes back short at a pipe) cannot be told from the write's own: the
/// system keeps one signal of a kind waiting, and it is taken. A descriptor written through the object must stay open
/// while it lives. [the creating thread only]
class SizeSignalHeld {
public:
    SizeSignalHeld() {
        pthread_sigmask(SIG_BLOCK, &held(), &m_before);
        for (const int signal : kSignals) {
            if (sigismember(&m_before, signal) == 1) {
                m_heldBefore |= bit(signal);
            }
        }
        if (m_heldBefore != 0) {
            noteWaiting();
        }
    }
    SizeSignalHeld(const SizeSignalHeld&) = delete;
    SizeSignalHeld& operator=(const SizeSignalHeld&) = delete;
    ~SizeSignalHeld() {
        const int error = errno;
        for (const int signal : kSignals) {
            if (isToBeTaken(signal)) {
                detail::takeWaiting(signal);
            }
        }
        if (m_heldBefore != kAll) {
            pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
        }
        errno = error;
    }

    /// One `write`, through signals: what it returns.
    ssize_t write(int fd, const void* bytes, size_t size) {
#ifdef __APPLE__
        // macOS sends SIGXFSZ to the process, where another thread may take it. Looking first leaves it only a limit
        // set meanwhile.
        if (size > 0 && roomBelowSizeLimit(fd) == 0) {
            errno = EFBIG;
            return -1;
        }
        const detail::PipeSignalOff pipeSignalOff{fd};
#endif
        ssize_t written = 0;
        do {
            written = ::write(fd, bytes, size);
        } while (written < 0 && errno == EINTR);
        if (written < 0) {
            failed(errno);
        } else if (static_cast<size_t>(written) < size) {
            cameShort(fd);
        }
        return written;
    }

    /// Takes note of a write that failed with `error` around `write`, as one of stdio's.
    void failed(int error) {
        if (error == EFBIG || error == EPIPE) {
            m_raised |= bit(error == EFBIG ? SIGXFSZ : SIGPIPE);
        }
    }

private:
    static constexpr int kSignals[] = {SIGXFSZ, SIGPIPE};

    /// Takes note of a write to `fd` that came back short. One to a pipe whose reader left while it waited for room
    /// returns what it wrote and raises SIGPIPE all the same; one cut short otherwise raises nothing, and nor does a
    /// short write to a socket.
    void cameShort(int fd) {
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
            m_perhaps |= bit(SIGPIPE);
            m_shortPipe = fd;
        }
    }

    /// The set of the signals above, made once rather than at every write.
    static const sigset_t& held() {
        static const sigset_t signals = [] {
            sigset_t made;
            sigemptyset(&made);
            for (const int signal : kSignals) {
                sigaddset(&made, signal);
            }
            return made;
        }();
        return signals;
    }

    /// The signal's place in a set of the few above, which costs less to clear than a `sigset_t`.
    static constexpr unsigned bit(int signal) {
        return 1U << (signal == SIGPIPE ? 1 : 0);
    }
    static constexpr unsigned kAll = (1U << std::size(kSignals)) - 1;

    bool heldBefore(int signal) const {
        return (m_heldBefore & bit(signal)) != 0;
    }

    /// Which of the signals that the host already held wait, and for whom. Where the system does not tell, one that
    /// waits counts as the thread's own, so that none of the host's is ever taken.
    void noteWaiting() {
        sigset_t waiting;
        if (sigpending(&waiting) != 0) {
            waiting = held();
        }
        for (const int signal : kSignals) {
            if (heldBefore(signal) && sigismember(&waiting, signal) == 1) {
                const bool process = detail::ownWaiting(signal) == detail::OwnWaiting::No;
                (process ? m_processBefore : m_ownBefore) |= bit(signal);
            }
        }
    }

    /// Whether the signal that a failed write may have raised is still to be taken. One that found the thread's own
    /// waiting was taken in by it. The process's does not take it in, and is taken after the thread's own.
    bool isOurs(int signal) const {
        if ((m_ownBefore & bit(signal)) != 0) {
            return false;
        }
        // A failed write may raise none, and then the one to take would be the host's.
        return (m_processBefore & bit(signal)) == 0 || detail::ownWaiting(signal) == detail::OwnWaiting::Yes;
    }

    /// Whether a signal that a write raised waits, and is not the host's.
    bool isToBeTaken(int signal) const {
        if ((m_raised & bit(signal)) != 0) {
            return isOurs(signal);
        }
        return (m_perhaps & bit(signal)) != 0 && wasRaised(signal);
    }

    /// Whether the short write to a pipe raised SIGPIPE: one waits for the thread now, that did not before. The system
    /// raises it for the thread, so one that waits for the process is the host's. Where the system does not tell, it
    /// did if the pipe's reader has gone.
    bool wasRaised(int signal) const {
        sigset_t waiting;
        if ((m_ownBefore & bit(signal)) != 0 || sigpending(&waiting) != 0 || sigismember(&waiting, signal) != 1) {
            return false;
        }
        switch (detail::ownWaiting(signal)) {
        case detail::OwnWaiting::Yes:
            return true;
        case detail::OwnWaiting::No:
            return false;
        case detail::OwnWaiting::Unknown:
            break;
        }
        pollfd pipe{m_shortPipe, POLLOUT, 0};
        return poll(&pipe, 1, 0) == 1 && (pipe.revents & POLLERR) != 0;
    }

    sigset_t m_before{};
    unsigned m_heldBefore = 0;
    unsigned m_raised = 0;  ///< by a write that failed
    unsigned m_perhaps = 0; ///< perhaps, by a write to `m_shortPipe` that came back short
    int m_shortPipe = -1;
    unsigned m_ownBefore = 0;
    unsigned m_processBefore = 0;
};

/// Writes all of `bytes` through `held`, through short writes and signals. False, with `errno` set, when it cannot. At
/// the file size limit it writes what fits and fails with EFBIG, as on a full disk, instead of raising SIGXFSZ; at a
/// pipe or socket whose reader has gone it fails with EPIPE instead of raising SIGPIPE.
inline bool writeAll(SizeSignalHeld& held, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = held.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

/// As the other `writeAll`, with signals held for this call alone.
inline bool writeAll(int fd, std::string_view bytes) {
    SizeSignalHeld held;
    return writeAll(held, fd, bytes);
}

/// Writes `text` to the descriptor of a standard stream, after what stdio holds for it. Where the stream is a file at
/// the host's size limit, or a pipe whose reader has gone, the text and what stdio held are lost there, as on a full
/// disk, where stdio would raise SIGXFSZ or SIGPIPE.
inline void writeAfterStdio(std::FILE* stream, std::string_view text) {
    SizeSignalHeld held;
    if (std::fflush(stream) != 0) {
        held.failed(errno);
    }
    writeAll(held, fileno(stream), text);
}

} // namespace platform

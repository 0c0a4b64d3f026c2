// Starting and awaiting child processes.
#pragma once

#include "UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __APPLE__
#include <crt_externs.h>
#endif

namespace platform {

/// Starts programs without `fork`: nothing of the host runs in the child, and a failed exec is a failed start.
class Spawner {
public:
    /// The child starts with no signal blocked, whatever the calling thread blocks.
    Spawner() {
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_init(&m_actions);
    }
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;
    ~Spawner() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }

    /// What happens to the child's descriptors before the exec.
    posix_spawn_file_actions_t* actions() { return &m_actions; }

    /// Runs the file `argv[0]`, which is not searched for in PATH. `argv` ends with a null.
    /// Returns the child's id, or -1 with `errno` set.
    pid_t start(const char* const* argv) const {
#ifdef __APPLE__
        char** environ = *_NSGetEnviron();
#endif
        pid_t child = -1;
        errno = posix_spawn(&child, argv[0], &m_actions, &m_attributes, const_cast<char* const*>(argv), environ);
        return errno == 0 ? child : -1;
    }

private:
    posix_spawnattr_t m_attributes{};
    posix_spawn_file_actions_t m_actions{};
};

struct Pipe {
    UniqueFd reader;
    UniqueFd writer;
};

/// Both ends are closed on exec. They are empty on failure.
inline Pipe openPipe() {
    int ends[] = {-1, -1};
#ifdef __APPLE__
    const bool opened = ::pipe(ends) == 0;
    for (const int end : ends) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
#else
    const bool opened = pipe2(ends, O_CLOEXEC) == 0;
#endif
    return opened ? Pipe{.reader = UniqueFd{ends[0]}, .writer = UniqueFd{ends[1]}} : Pipe{};
}

/// Waits for a child to end, through signals. `status` may be null.
inline bool waitForChild(pid_t child, int* status) {
    while (waitpid(child, status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

/// Like `Spawner::start`, for a program that nobody will wait for. A go-between starts it in a new session and ends at
/// once, which leaves the reaping to the system.
inline pid_t startDetached(const Spawner& spawner, const char* const* argv) {
    // The go-between reports through a pipe, because a host that reaps all children would take its exit status.
    const Pipe report = openPipe();
    if (!report.reader || fcntl(report.reader.get(), F_SETFL, O_NONBLOCK) != 0) {
        return -1;
    }
#ifdef __APPLE__
    const pid_t goBetween = fork();
#else
    const pid_t goBetween = _Fork(); // Unlike `fork`, this runs none of the host's fork handlers.
#endif
    pid_t started = -1;
    if (goBetween == 0) {
        setsid();
        started = spawner.start(argv);
        _exit(write(report.writer.get(), &started, sizeof started) > 0 ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    if (goBetween < 0) {
        return -1;
    }
    waitForChild(goBetween, nullptr);
    return read(report.reader.get(), &started, sizeof started) > 0 ? started : -1;
}

} // namespace platform

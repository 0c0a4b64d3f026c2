#include "OpenTrace.h"

#include "Sandbox.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

/// How a stop at a system call shows, as PTRACE_O_TRACESYSGOOD marks it apart from a SIGTRAP.
constexpr int kCallStop = SIGTRAP | 0x80;

/// The text at `address` in the stopped child, of at most a path's length.
std::string readText(pid_t child, unsigned long long address) {
    std::string text;
    constexpr size_t kMost = 4096;
    while (text.size() < kMost) {
        errno = 0;
        const long word = ptrace(PTRACE_PEEKDATA, child, address + text.size(), nullptr);
        if (errno != 0) {
            break;
        }
        const auto* bytes = reinterpret_cast<const char*>(&word);
        for (size_t at = 0; at < sizeof word; ++at) {
            if (bytes[at] == '\0') {
                return text;
            }
            text += bytes[at];
        }
    }
    return text;
}

/// The open that the child is entering, if it is one.
std::optional<TracedOpen> entered(pid_t child, const __ptrace_syscall_info& call) {
    const auto number = call.entry.nr;
    const auto* args = call.entry.args;
    std::optional<TracedOpen> open;
    if (number == SYS_openat) {
        open.emplace(TracedOpen{readText(child, args[1]), static_cast<int>(args[2])});
    }
#ifdef SYS_open
    if (number == SYS_open) {
        open.emplace(TracedOpen{readText(child, args[0]), static_cast<int>(args[1])});
    }
#endif
    return open;
}

} // namespace

Traced traceOpens(const std::function<void()>& work, const std::function<void(const TracedOpen&)>& onOpen) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        requireInChild(ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 && raise(SIGSTOP) == 0);
        work();
        _exit(EXIT_SUCCESS);
    }
    Traced traced;
    int status = 0;
    const auto stopped = [&] { return waitpid(child, &status, WNOHANG) == child; };
    // A child that cannot be traced, or does not stop by the deadline, is ended.
    const auto givenUp = [&] {
        kill(child, SIGKILL);
        waitpid(child, &traced.status, 0);
        return traced;
    };
    if (!eventually(stopped) || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        return givenUp();
    }
    std::optional<TracedOpen> open;
    int signal = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0 || !eventually(stopped)) {
            return givenUp();
        }
        if (!WIFSTOPPED(status)) {
            traced.status = status;
            return traced;
        }
        signal = 0;
        __ptrace_syscall_info call{};
        if (WSTOPSIG(status) != kCallStop) {
            signal = WSTOPSIG(status); // Passed on to the child.
        } else if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) > 0) {
            if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
                open = entered(child, call);
            } else if (call.op == PTRACE_SYSCALL_INFO_EXIT && open) {
                open->result = static_cast<long>(call.exit.rval);
                traced.opens.push_back(*std::exchange(open, std::nullopt));
                if (onOpen) {
                    onOpen(traced.opens.back());
                }
            }
        }
    }
}

} // namespace test

#include "Posix.h"

#include "Sandbox.h"
#include "UniqueFd.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using WriteSignals = test::Sandboxed;

/// The signals that wait for the calling thread itself and for the whole process, as the kernel shows them.
struct Waiting {
    unsigned long long thread = 0;
    unsigned long long process = 0;
    bool operator==(const Waiting&) const = default;
};

Waiting waiting() {
    const std::string status = test::readFile("/proc/thread-self/status");
    Waiting sets;
    const size_t thread = status.find("\nSigPnd:");
    const size_t process = status.find("\nShdPnd:");
    test::requireInChild(thread != std::string::npos && process != std::string::npos &&
                         std::sscanf(status.c_str() + thread, "\nSigPnd: %llx", &sets.thread) == 1 &&
                         std::sscanf(status.c_str() + process, "\nShdPnd: %llx", &sets.process) == 1);
    return sets;
}

/// How many of `signal`, which the thread blocks, it can take without waiting.
int takeAll(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    constexpr timespec kNow{0, 0};
    int taken = 0;
    while (sigtimedwait(&only, nullptr, &kNow) == signal) {
        ++taken;
    }
    return taken;
}

sigset_t currentMask() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return mask;
}

/// A descriptor whose next write raises `signal`: a file at the size limit, or a pipe whose reader has gone.
UniqueFd failingWriteFor(int signal) {
    if (signal == SIGXFSZ) {
        test::allowFileSize(0);
        return UniqueFd{open("file", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
    }
    int ends[2] = {};
    test::requireInChild(pipe2(ends, O_CLOEXEC) == 0);
    close(ends[0]);
    return UniqueFd{ends[1]};
}

TEST_F(WriteSignals, AFailedWriteLeavesWaitingExactlyTheSignalsThatWaitedBefore) {
    // A signal that waits for the thread takes in the one that a failed write raises; one for the process does not.
    struct Case {
        const char* what;
        bool held;
        bool forThread;
        bool forProcess;
    };
    const Case cases[] = {
        {"not held", false, false, false},
        {"held, none waiting", true, false, false},
        {"held, one waiting for the thread", true, true, false},
        {"held, one waiting for the process", true, false, true},
        {"held, one waiting for each", true, true, true},
    };
    for (const int signal : {SIGXFSZ, SIGPIPE}) {
        for (const auto& [what, held, forThread, forProcess] : cases) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", " + what);
            const int status = test::childStatus([&] {
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, signal);
                test::requireInChild(!held || pthread_sigmask(SIG_BLOCK, &only, nullptr) == 0);
                test::requireInChild(!forThread || pthread_kill(pthread_self(), signal) == 0);
                test::requireInChild(!forProcess || kill(getpid(), signal) == 0); // Every thread blocks it.
                const UniqueFd file = failingWriteFor(signal);
                const Waiting before = waiting();
                const sigset_t maskBefore = currentMask();

                test::requireInChild(!platform::writeAll(file.get(), "text"));
                test::requireInChild(errno == (signal == SIGXFSZ ? EFBIG : EPIPE));

                test::requireInChild(waiting() == before);
                const sigset_t maskAfter = currentMask();
                test::requireInChild(sigismember(&maskAfter, signal) == sigismember(&maskBefore, signal));
                test::requireInChild(!held || takeAll(signal) == int{forThread} + int{forProcess});
            });
            EXPECT_EQ(status, 0) << test::describeStatus(status);
        }
    }
}

TEST_F(WriteSignals, AStandardStreamWhoseReaderHasGoneLosesTheTextAndWhatStdioHeld) {
    for (std::FILE* stream : {stdout, stderr}) {
        SCOPED_TRACE(stream == stdout ? "stdout" : "stderr");
        const int status = test::childStatus([&] {
            std::fflush(stream);
            const UniqueFd broken = failingWriteFor(SIGPIPE);
            test::requireInChild(dup2(broken.get(), fileno(stream)) == fileno(stream));
            if (stream == stdout) {
                std::fputs("held by stdio ", stream); // Unlike stderr, stdout holds it back.
            }
            platform::writeAfterStdio(stream, "text\n");
            sigset_t pending;
            test::requireInChild(sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 0);
        });
        EXPECT_EQ(status, 0) << test::describeStatus(status);
    }
}

} // namespace

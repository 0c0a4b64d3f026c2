#include "Posix.h"

#include "Sandbox.h"
#include "UniqueFd.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using WriteSignals = test::Sandboxed;
using WriteSignalsAsRoot = test::Sandboxed;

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

/// A pipe whose reader has gone: the write end.
UniqueFd pipeWithoutReader() {
    int ends[2] = {};
    test::requireInChild(pipe2(ends, O_CLOEXEC) == 0);
    close(ends[0]);
    return UniqueFd{ends[1]};
}

/// How much a pipe holds at least: one page.
constexpr int kPipeRoom = 4096;

/// A pipe that holds `kPipeRoom` bytes: its reading end, then its writing end.
std::pair<UniqueFd, UniqueFd> smallPipe() {
    int ends[2] = {};
    test::requireInChild(pipe2(ends, O_CLOEXEC) == 0);
    std::pair<UniqueFd, UniqueFd> pipe{UniqueFd{ends[0]}, UniqueFd{ends[1]}};
    test::requireInChild(fcntl(pipe.second.get(), F_SETPIPE_SZ, kPipeRoom) == kPipeRoom);
    return pipe;
}

/// Waits until the pipe of `reader` is full, as it is while a larger write waits for room.
void waitUntilFull(int reader) {
    int held = 0;
    test::requireInChild(test::eventually([&] { return ioctl(reader, FIONREAD, &held) == 0 && held == kPipeRoom; }));
}

/// The ways in which a write raises a signal, each with what the write returns.
enum class Write {
    AtSizeLimit, ///< fails with EFBIG and raises SIGXFSZ
    NoReader,    ///< fails with EPIPE and raises SIGPIPE
    ReaderLeft,  ///< waits for room in a pipe whose reader leaves meanwhile: comes back short, and raises SIGPIPE
};

/// Writes once through `platform::SizeSignalHeld`, in the way `write` says, and checks what it returned.
void writeOnce(Write write) {
    const std::string bytes(64 * 1024, 'x');
    if (write == Write::AtSizeLimit) {
        test::allowFileSize(0);
        const UniqueFd file{open("file", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
        test::requireInChild(platform::SizeSignalHeld{}.write(file.get(), bytes.data(), bytes.size()) == -1);
        test::requireInChild(errno == EFBIG);
    } else if (write == Write::NoReader) {
        const UniqueFd pipe = pipeWithoutReader();
        test::requireInChild(platform::SizeSignalHeld{}.write(pipe.get(), bytes.data(), bytes.size()) == -1);
        test::requireInChild(errno == EPIPE);
    } else {
        auto [reader, writer] = smallPipe();
        // The reader leaves once the pipe is full, while the write waits for room for the rest.
        std::thread leaving{[&] {
            waitUntilFull(reader.get());
            reader.close();
        }};
        const ssize_t written = platform::SizeSignalHeld{}.write(writer.get(), bytes.data(), bytes.size());
        leaving.join();
        test::requireInChild(written == kPipeRoom);
    }
}

/// How many times the host's handler has been called.
volatile sig_atomic_t handlerCalls = 0;

void countCall(int /*signal*/) {
    handlerCalls = handlerCalls + 1;
}

TEST_F(WriteSignals, AWriteLeavesWaitingExactlyTheSignalsThatWaitedBefore) {
    // A signal that waits for the thread takes in the one that a write raises; one for the process does not.
    enum class Host { Default, Ignores, Handles, Holds };
    struct Case {
        const char* what;
        Host host;
        bool forThread;
        bool forProcess;
    };
    const Case cases[] = {
        {"left at its default", Host::Default, false, false},
        {"ignored", Host::Ignores, false, false},
        {"handled", Host::Handles, false, false},
        {"held, none waiting", Host::Holds, false, false},
        {"held, one waiting for the thread", Host::Holds, true, false},
        {"held, one waiting for the process", Host::Holds, false, true},
        {"held, one waiting for each", Host::Holds, true, true},
    };
    const std::pair<Write, int> writes[] = {
        {Write::AtSizeLimit, SIGXFSZ}, {Write::NoReader, SIGPIPE}, {Write::ReaderLeft, SIGPIPE}};
    for (const auto& [write, signal] : writes) {
        for (const auto& [what, host, forThread, forProcess] : cases) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (write == Write::ReaderLeft ? " of a short write, " : ", ") +
                         what);
            const int status = test::childStatus([&] {
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, signal);
                if (host == Host::Ignores) {
                    std::signal(signal, SIG_IGN);
                } else if (host == Host::Handles) {
                    std::signal(signal, countCall);
                } else if (host == Host::Holds) {
                    test::requireInChild(pthread_sigmask(SIG_BLOCK, &only, nullptr) == 0);
                }
                test::requireInChild(!forThread || pthread_kill(pthread_self(), signal) == 0);
                test::requireInChild(!forProcess || kill(getpid(), signal) == 0); // Every thread blocks it.
                const Waiting before = waiting();
                const sigset_t maskBefore = currentMask();

                writeOnce(write);

                test::requireInChild(waiting() == before && handlerCalls == 0);
                const sigset_t maskAfter = currentMask();
                test::requireInChild(sigismember(&maskAfter, signal) == sigismember(&maskBefore, signal));
                test::requireInChild(host != Host::Holds || takeAll(signal) == int{forThread} + int{forProcess});
            });
            EXPECT_EQ(status, 0) << test::describeStatus(status);
        }
    }
}

/// Writes once into a full pipe whose reader stays, while another sends the process a SIGPIPE and then ends the write
/// early with a signal of its own. Such a write raises nothing, so the SIGPIPE is the host's, and its handler is
/// called.
void cutShortWhileTheProcessGetsSigpipe() {
    std::signal(SIGPIPE, countCall);
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};
    test::requireInChild(sigaction(SIGUSR1, &interrupt, nullptr) == 0);
    const auto [reader, writer] = smallPipe();
    const pthread_t writing = pthread_self();
    std::thread sender{[&] {
        // The SIGPIPE waits for the process until the writing thread takes it.
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGPIPE);
        sigaddset(&both, SIGUSR1);
        test::requireInChild(pthread_sigmask(SIG_BLOCK, &both, nullptr) == 0);
        waitUntilFull(reader.get());
        test::requireInChild(kill(getpid(), SIGPIPE) == 0 && pthread_kill(writing, SIGUSR1) == 0);
    }};
    const std::string bytes(64 * 1024, 'x');
    const ssize_t written = platform::SizeSignalHeld{}.write(writer.get(), bytes.data(), bytes.size());
    sender.join();
    test::requireInChild(written == kPipeRoom && handlerCalls == 1);
}

TEST_F(WriteSignals, AWriteThatAnotherSignalCutsShortLeavesTheHostItsOwn) {
    const int status = test::childStatus(cutShortWhileTheProcessGetsSigpipe);
    EXPECT_EQ(status, 0) << test::describeStatus(status);
}

TEST_F(WriteSignalsAsRoot, WithoutProcAShortWriteTakesASigpipeOnlyWhereItsReaderHasGone) {
    // Without the kernel's record of the thread, whether the write raised one is told by the pipe.
    const int status = test::childStatus([] {
        test::requireInChild(unshare(CLONE_NEWNS) == 0 &&
                             mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount("tmpfs", "/proc", "tmpfs", 0, nullptr) == 0);
        writeOnce(Write::ReaderLeft);
        cutShortWhileTheProcessGetsSigpipe();
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
}

TEST(ThreadRecord, TheThreadsOwnWaitingSignalsAreReadWhereverTheRecordHoldsThem) {
    // The line lies behind that of the user's groups, which is as long as they are many.
    const auto record = [](size_t groups, std::string_view own, std::string_view process) {
        return "Name:\thost\nUmask:\t0022\nGroups:\t" + std::string(groups, '7') + "\nSigQ:\t1/96332\nSigPnd:\t" +
               std::string(own) + "\nShdPnd:\t" + std::string(process) + "\nSigBlk:\t0000000000001000\n";
    };
    const auto waitingIn = [](const std::string& text) {
        int ends[2] = {};
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        const UniqueFd reader{ends[0]};
        EXPECT_EQ(write(ends[1], text.data(), text.size()), std::ssize(text));
        close(ends[1]);
        return platform::detail::ownWaitingIn(reader.get(), SIGPIPE);
    };
    using platform::detail::OwnWaiting;
    // Every place of the line across the ends of the first two reads.
    for (size_t groups = 0; groups < 9'000; ++groups) {
        ASSERT_EQ(waitingIn(record(groups, "0000000000001000", "0000000000000000")), OwnWaiting::Yes) << groups;
        ASSERT_EQ(waitingIn(record(groups, "0000000000000800", "0000000000001000")), OwnWaiting::No) << groups;
    }
    const std::string whole = record(5'000, "0000000000001000", "0");
    EXPECT_EQ(waitingIn(whole.substr(0, whole.find("\nShdPnd:") - 3)), OwnWaiting::Unknown) << "the line cut off";
    EXPECT_EQ(waitingIn(whole.substr(0, whole.find("\nSigPnd:"))), OwnWaiting::Unknown) << "no such line";
    EXPECT_EQ(waitingIn(record(10, "00000000000010x0", "0")), OwnWaiting::Unknown) << "not a number";
}

TEST_F(WriteSignals, AStandardStreamWhoseReaderHasGoneLosesTheTextAndWhatStdioHeld) {
    for (std::FILE* stream : {stdout, stderr}) {
        SCOPED_TRACE(stream == stdout ? "stdout" : "stderr");
        const int status = test::childStatus([&] {
            std::fflush(stream);
            const UniqueFd broken = pipeWithoutReader();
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

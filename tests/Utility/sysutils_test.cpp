#include "sysutils.h"

#include "AppLogCapture.h"
#include "DatagramSink.h"
#include "Owner.h"
#include "Sandbox.h"

#include <csignal>
#include <sys/sysctl.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ElementsAre;
using testing::IsEmpty;

class System : public test::Sandboxed {
protected:
    test::AppLogCapture log;
};

void ignoreSignal(int) {}

/// Interrupts the calling thread's system calls for as long as it lives.
std::jthread keepInterrupting() {
    EXPECT_TRUE(install_sighdlr(SIGUSR1, ignoreSignal, nullptr));
    return std::jthread([target = pthread_self()](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pthread_kill(target, SIGUSR1);
            std::this_thread::sleep_for(1ms);
        }
    });
}

TEST_F(System, SelectWaitsOutItsTimeoutThroughSignals) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fd_set readable;
    const auto selectPipe = [&](const CTimeVal* timeout) {
        FD_ZERO(&readable);
        FD_SET(ends[0], &readable);
        return tqn_select(ends[0] + 1, &readable, nullptr, nullptr, timeout);
    };
    const auto interrupter = keepInterrupting();
    EXPECT_EQ(selectPipe(nullptr), 0);

    const CTimeVal timeout{{0, 100'000}};
    const auto start = Clock::now();
    EXPECT_EQ(selectPipe(&timeout), 0);
    EXPECT_GE(Clock::now() - start, 99ms);
    EXPECT_FALSE(FD_ISSET(ends[0], &readable));

    close(ends[1]);
    EXPECT_EQ(selectPipe(&timeout), 1);
    close(ends[0]);
    EXPECT_EQ(selectPipe(&timeout), -1);
    EXPECT_THAT(log.take(), ElementsAre("error tqn_select: tqn_select failed with errno: 9"));
}

TEST_F(System, SleepsTheWholeTimeUnlessASignalIsCaught) {
    const pid_t sleeper = fork();
    ASSERT_NE(sleeper, -1);
    if (sleeper == 0) {
        // As microseconds in 32 bits, this would be 704.
        _exit(milliseconds_sleep(4'294'968));
    }
    auto start = Clock::now();
    EXPECT_EQ(milliseconds_sleep(100), 0);
    EXPECT_GE(Clock::now() - start, 100ms);
    {
        const auto interrupter = keepInterrupting();
        start = Clock::now();
        errno = 0;
        EXPECT_EQ(milliseconds_sleep(3000), -1);
        EXPECT_EQ(errno, EINTR);
        EXPECT_LT(Clock::now() - start, 1500ms);
    }
    kill(sleeper, SIGKILL);
    int status = 0;
    waitpid(sleeper, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(System, HandlerInstallerGivesThePreviousOne) {
    std::signal(SIGUSR2, SIG_IGN);
    SignalHandler previous = nullptr;
    EXPECT_TRUE(install_sighdlr(SIGUSR2, ignoreSignal, &previous));
    EXPECT_EQ(previous, SIG_IGN);
    EXPECT_FALSE(install_sighdlr(SIGKILL, ignoreSignal, &previous));
    EXPECT_EQ(previous, nullptr);
    EXPECT_THAT(log.take(), ElementsAre("error install_sighdlr: sigaction gave 0x00000016 (Invalid argument) "
                                        "Failed to install signal handler (Invalid argument). Signal# = 9."));
}

TEST_F(System, ClocksGiveTheTimeOfDay) {
    const auto microseconds = [] {
        return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch() / 1us);
    };
    const uint64_t before = microseconds();
    const uint64_t fine = GetCurrentTimeMicroseconds();
    const uint32_t wrapped = GetCurrentTimeMillis();
    const uint64_t after = microseconds();
    EXPECT_TRUE(before <= fine && fine <= after);
    EXPECT_LE(static_cast<uint32_t>(wrapped - before / 1000), after / 1000 - before / 1000);
}

TEST_F(System, FormatsTheLocalTimeAsDateDoes) {
    setenv("TZ", "XYZ-5:30", 1);
    tzset();
    const std::pair<int, std::string> forms[] = {
        {1, "_%m%d_%H%M"}, {2, "%a %b %e %T %Y%n"}, {3, "%a %b %d %T %Y XYZ"}, {0, "%c"}, {9, "%c"},
    };
    for (const auto& [form, format] : forms) {
        time_t second = 0;
        std::string text;
        do {
            second = time(nullptr);
            text = SysUtils::GetFormattedTime(static_cast<TIME_REPRESENTATION>(form));
        } while (second != time(nullptr));
        EXPECT_EQ(text + "\n", test::shell("date -d @" + std::to_string(second) + " '+" + format + "'"));
    }

    char buffer[8] = "kept";
    EXPECT_EQ(TimeNow(nullptr), 0xFE000002);
    EXPECT_EQ(TimeNowToString("%z", buffer, 0), 0xFE000002);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(TimeNowToString("%z", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "+0530");
    EXPECT_EQ(TimeNowToString("%z%c", buffer, sizeof buffer), 0xFE000009);
    EXPECT_STREQ(buffer, "");
    EXPECT_THAT(log.take(), ElementsAre("error TimeNowToString: _tcsftime gave 0x00000000 (%z%c)"));
}

TEST_F(System, FileTestsTellTheKindsApart) {
    test::writeFile("folder/file", "x");
    test::writeFile("empty", "");
    test::writeFile("closed", "x");
    fs::permissions("closed", fs::perms::owner_write);
    fs::create_symlink("folder/file", "link");
    const test::DatagramSink socket{fs::absolute("socket")};

    const auto passing = [](bool (*test)(const std::string&)) {
        std::vector<std::string> paths{"folder", "link", "empty", "closed", "socket", "missing"};
        std::erase_if(paths, std::not_fn(test));
        return paths;
    };
    EXPECT_THAT(passing(fileExists), ElementsAre("link", "empty", "closed", "socket"));
    EXPECT_THAT(passing(directoryExists), ElementsAre("folder"));
    EXPECT_THAT(log.take(), IsEmpty());
    EXPECT_THAT(passing(fileIsReadable), ElementsAre("link"));
    EXPECT_THAT(log.take(), ElementsAre("warn fileIsReadable: File (folder) is not readable or is not a regular file.",
                                        "warn fileIsReadable: File (empty) is empty.",
                                        "warn fileIsReadable: File (closed) is not readable or is not a regular file.",
                                        "warn fileIsReadable: File (socket) is empty."));

    EXPECT_FALSE(directoryExists("empty/x"));
    EXPECT_THAT(log.take(), ElementsAre("error directoryExists: _tstat gave 0x00000014 (Not a directory) "
                                        "Directory: empty/x\nError: Not a directory"));

    EXPECT_EQ(unlink_file("empty"), 0);
    EXPECT_EQ(unlink_file("empty"), ENOENT);
    EXPECT_EQ(unlink_file(nullptr), EINVAL);
}

TEST_F(System, ProcessListHoldsThisProcess) {
    kinfo_proc* list = nullptr;
    size_t count = 0;
    ASSERT_EQ(GetBSDProcessList(&list, &count), 0);
    const Malloced<kinfo_proc> owner{list};
    EXPECT_EQ(
        std::count_if(list, list + count, [](const kinfo_proc& entry) { return entry.kp_proc.p_pid == getpid(); }), 1);
    EXPECT_EQ(GetBSDProcessList(&list, &count), EINVAL);
}

} // namespace

/*
 * Checks the wk_log functions from the outside: the tests configure the logger, write records, and
 * compare what reached the log file, the /dev/log socket or the callback. Many of them go through
 * logToFile, then the write helper, then fileRecords, which boils a line down to its level,
 * function and text. The logger has one state for the whole process and refuses settings until it
 * is initialized, so configuring comes first and the fixture frees it last. Tests that could end
 * in a deadly SIGXFSZ run their writes in a child process.
 */
#include "wk_log.h"

#include "DatagramSink.h"
#include "LogCapture.h"
#include "Sandbox.h"
#include "UniqueFd.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using Texts = std::vector<std::string>;

// Relative, so it lands in the working directory; rotated copies add .1, .2 and so on to this
// name.
constexpr char kPath[] = "app.log";

// A global, because the callback is a bare function pointer that has no room for user data.
Texts g_called;

void noteCall(uint32_t level, const char* text) {
    g_called.push_back(std::to_string(level) + " " + text);
}

// The text goes through "%s", so a percent sign in it stays literal. File, function and line are
// fixed, which lets the tests spell out whole records.
void write(uint32_t level, const std::string& text) {
    wk_log_write(level, 0, "unit.cpp", "work", 7, "%s", text.c_str());
}

// Works in place on its own copy of the lines. The result has the form "info work: kept", without
// time, thread, file or line number.
Texts recordsOf(Texts lines) {
    std::ranges::transform(lines, lines.begin(), test::logRecord);
    return lines;
}

Texts fileRecords(const std::string& suffix = "") {
    return recordsOf(test::lines(test::readFile(kPath + suffix)));
}

class Log : public test::Sandboxed {
protected:
    // Runs after a failed assertion too, and after tests that have already shut the logger down
    // themselves.
    void TearDown() override { wk_log_free(); }

    // Configuring must come first, since setters return -1 on a logger that is not initialized. A
    // failed ASSERT here leaves only this helper, not the calling test.
    static void logToFile(uint32_t maxSize, uint32_t backups) {
        ASSERT_EQ(wk_log_configure(0, WK_LEVEL_ALL, 0, kPath, nullptr, "app"), 0);
        ASSERT_EQ(wk_log_set_max_file_size(maxSize), 0);
        ASSERT_EQ(wk_log_set_backup_count(backups), 0);
    }
};
using LogAsRoot = Log;

TEST_F(Log, EachSinkGetsItsLevelsInItsOwnForm) {
    test::DatagramSink syslog{"/dev/log"};
    // The three masks belong to syslog, the file and the callback, in that order. Error goes to
    // the first and third, warn and the unnamed level to the file, info nowhere.
    ASSERT_EQ(
        wk_log_configure(WK_LEVEL_ERROR, WK_LEVEL_WARN | WK_LEVEL_UNNAMED, WK_LEVEL_ERROR, kPath, noteCall, "app"), 0);
    write(WK_LEVEL_ERROR | WK_LEVEL_ENCRYPT, "100%s");
    write(WK_LEVEL_WARN, "careful");
    write(WK_LEVEL_UNNAMED, "nameless");
    write(WK_LEVEL_INFO, "for nobody");
    // Neither this call nor the sensitive one below may add a record to any of the three sinks.
    write(WK_LEVEL_ALL, "");
    WK_LOG_SENSITIVE(WK_LEVEL_ALL, "secret");

    const std::string header = "Function: work Thread Id: 0x[0-9A-F]{1,8} File: unit.cpp Line: 7 Level: ";
    const std::string prefix = R"(\[\w{3} \w{3} [0-9]{2} [0-9:]{8}\.[0-9]{3} [0-9]{4}\]\[app\])";
    // In the syslog protocol, 29 is 3 * 8 + 5: facility daemon, severity notice.
    EXPECT_THAT(syslog.received(), ElementsAre(MatchesRegex(R"(<29>.*\[[0-9]+\]: )" + header + "error :: 100%s")));
    EXPECT_THAT(test::lines(test::readFile(kPath)), ElementsAre(MatchesRegex(prefix + header + "warn :: careful"),
                                                                MatchesRegex(prefix + header + " :: nameless")));
    // The callback gets the level as it was passed, 1 for error plus 32 for encrypt, while syslog
    // shows only the name "error".
    EXPECT_THAT(g_called, ElementsAre("33 100%s"));
}

TEST_F(Log, ALongMessageBecomesSeveralLines) {
    logToFile(1'000'000, 1);
    std::string message;
    // Counting numbers make every stretch of the message different, so a piece that is lost,
    // doubled or out of order shows up when the lines are joined.
    for (int i = 0; message.size() < 10'000; ++i) {
        message += std::to_string(i) + ",";
    }
    write(WK_LEVEL_INFO, message);

    const Texts lines = test::lines(test::readFile(kPath));
    // Two lines of 4095 characters hold at most 8190, so 10,000 need a third.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].size(), 4095U);
    std::string joined;
    for (const std::string& line : lines) {
        // Skips the header up to and including the four characters of " :: "; the message itself
        // has no colon that could match earlier.
        joined += line.substr(line.find(" :: ") + 4);
    }
    EXPECT_EQ(joined, message);

    // A header that fills the line leaves no room to go on in.
    wk_log_set_app_name(std::string(5000, 'n').c_str());
    write(WK_LEVEL_INFO, message);
    // One more than the three lines from before: the message is given up after a single line
    // instead of being continued forever.
    EXPECT_EQ(fileRecords().size(), 4U);
}

TEST_F(Log, TheCallbackHearsOnlyItsOwnThreadAndNeverItself) {
    // Without a capture the lambda converts to the function pointer that the logger takes. Its own
    // write must reach the file but not the callback, or it would recurse without end.
    const auto echo = [](uint32_t level, const char* text) {
        noteCall(level, text);
        write(level, "echo");
    };
    ASSERT_EQ(wk_log_configure(0, WK_LEVEL_WARN, WK_LEVEL_WARN, kPath, echo, nullptr), 0);
    write(WK_LEVEL_WARN, "one");
    // Joining at once fixes the order of the records. The line reaches the file, but the callback
    // was set by another thread and does not hear it.
    std::thread(write, WK_LEVEL_WARN, "elsewhere").join();
    write(WK_LEVEL_WARN, "two");
    EXPECT_THAT(g_called, ElementsAre("2 one", "2 two"));
    EXPECT_THAT(fileRecords(), ElementsAre("warn work: one", "warn work: echo", "warn work: elsewhere",
                                           "warn work: two", "warn work: echo"));

    // The logger is freed from inside a write whose message is longer than two full lines. The
    // write must still return, and the logger must stay shut down.
    wk_log_set_callback([](uint32_t, const char*) { wk_log_free(); });
    write(WK_LEVEL_WARN, std::string(9000, 'x'));
    EXPECT_EQ(wk_log_is_initialized(), -1);
}

TEST_F(Log, LifeCycleAndSettings) {
    // Before initialization a setter fails with -1 and this getter answers 0 instead of a default.
    EXPECT_EQ(wk_log_set_file_mask(WK_LEVEL_ALL), -1);
    EXPECT_EQ(wk_log_get_max_file_size(), 0U);

    EXPECT_EQ(wk_log_init(), 0);
    // Zero is refused for both settings, and the defaults read back below show that the refused
    // values were not stored.
    EXPECT_EQ(wk_log_set_max_file_size(0), -1);
    EXPECT_EQ(wk_log_set_backup_count(0), -1);
    EXPECT_EQ(wk_log_get_max_file_size(), 5'000'000U);
    EXPECT_EQ(wk_log_get_backup_count(), 5);
    char name[32];
    EXPECT_EQ(wk_log_get_app_name(name, sizeof name), 0);
    EXPECT_STREQ(name, "-=unknown=-");

    EXPECT_EQ(wk_log_configure(0x1'22, WK_LEVEL_INFO, 0, kPath, nullptr, nullptr), 1);
    // The bit 0x100 is dropped from 0x122, which leaves 0x22: encrypt (32) and warn (2).
    EXPECT_EQ(wk_log_get_syslog_mask(), 0x22U);
    EXPECT_EQ(wk_log_configure(0, WK_LEVEL_INFO, 0, "", nullptr, nullptr), -1);
    // A configure call that fails also shuts down a logger that was running. Its farewell is at
    // info level, which the file mask lets through, and the write after it goes nowhere.
    EXPECT_EQ(wk_log_is_initialized(), -1);
    write(WK_LEVEL_INFO, "too late");
    EXPECT_THAT(fileRecords(), ElementsAre("info wk_log_free: Logging system shutdown"));
}

TEST_F(Log, APathTooLongForTheSystemIsRefusedAndNotCut) {
    // Folders that make the path of a file exactly 4095 characters long; one more character is too many.
    fs::path folder = test::scratchFolder();
    // Each round adds 201 characters, a slash and a name below the 255 that Linux allows. From a
    // folder of 20 characters, 20 rounds lead to 4040.
    while (folder.native().size() < 3900) {
        folder /= std::string(200, 'd');
    }
    fs::create_directories(folder);
    // One character of the 4095 is the slash. With a folder of 4040, the name gets 4094 - 4040 =
    // 54 characters, and 4040 + 1 + 54 = 4095.
    const std::string longest = folder / std::string(4094 - folder.native().size(), 'f');
    ASSERT_EQ(longest.size(), 4095U);
    const std::string tooLong = longest + "x";

    ASSERT_EQ(wk_log_configure(0, WK_LEVEL_ALL, 0, kPath, nullptr, "app"), 0);
    // The setter leaves the old file in use, so "kept" still arrives there, whereas the same path
    // given to configure ends the logger.
    EXPECT_EQ(wk_log_set_file_path(tooLong.c_str()), -1);
    write(WK_LEVEL_INFO, "kept");
    EXPECT_THAT(fileRecords(), ElementsAre("info work: kept"));
    EXPECT_EQ(wk_log_configure(0, WK_LEVEL_ALL, 0, tooLong.c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(wk_log_is_initialized(), -1);
    // Cutting the long path by its last character would give exactly this name, so its absence
    // shows that nothing was cut.
    EXPECT_FALSE(fs::exists(longest));

    ASSERT_EQ(wk_log_configure(0, WK_LEVEL_ALL, 0, longest.c_str(), nullptr, "app"), 0);
    write(WK_LEVEL_INFO, "taken");
    EXPECT_THAT(recordsOf(test::lines(test::readFile(longest))), ElementsAre("info work: taken"));
}

TEST_F(Log, ALineThatTheFileSizeLimitStopsIsLostWithoutKillingTheHost) {
    logToFile(1'000'000, 1);
    write(WK_LEVEL_INFO, "first");
    const uintmax_t whole = fs::file_size(kPath);
    // The limit and the signal that comes with it concern the whole process, so they are kept to a
    // child. The parent reads the file afterwards.
    const int status = test::childStatus([&] {
        test::allowFileSize(whole + 50); // Less than a line, which is taken out again.
        write(WK_LEVEL_INFO, "second");
        // A limit at or below the file's size, set at any time and from any thread, stops the next line.
        std::thread{[&] { test::allowFileSize(whole); }}.join();
        // The file already has the size of the limit, so not even one byte fits, and the kernel
        // answers such a write with SIGXFSZ.
        write(WK_LEVEL_INFO, "at the limit");
        test::allowFileSize(whole / 2);
        write(WK_LEVEL_INFO, "below it");
        test::allowFileSize(RLIM_INFINITY);
        write(WK_LEVEL_INFO, "third");
    });
    // SIGXFSZ ends a process by default, so a status of 0 also says that the signal never got
    // through.
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_THAT(fileRecords(), ElementsAre("info work: first", "info work: third"));
}

TEST_F(Log, AHostThatHoldsTheFileSizeSignalBackFindsOnlyItsOwn) {
    logToFile(1'000'000, 1);
    write(WK_LEVEL_INFO, "first");
    const int status = test::childStatus([] {
        sigset_t sizeSignal;
        sigemptyset(&sizeSignal);
        sigaddset(&sizeSignal, SIGXFSZ);
        // True while a SIGXFSZ has been sent but not delivered, which can last only as long as the
        // signal is blocked.
        const auto waiting = [&] {
            sigset_t pending;
            return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
        };
        test::requireInChild(pthread_sigmask(SIG_BLOCK, &sizeSignal, nullptr) == 0);
        test::allowFileSize(0);
        write(WK_LEVEL_INFO, "held back");
        test::requireInChild(!waiting()); // Unblocking it would have killed the host.
        // A standard signal does not queue: the one caused by the next write merges with this one.
        // The logger can therefore not clear its own without taking the host's too, and has to
        // leave it pending.
        raise(SIGXFSZ);
        write(WK_LEVEL_INFO, "again");
        test::requireInChild(waiting()); // The host's own is left alone.
        int taken = 0;
        // Takes the one pending signal and then finds none left.
        test::requireInChild(sigwait(&sizeSignal, &taken) == 0 && !waiting());
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_THAT(fileRecords(), ElementsAre("info work: first"));
}

TEST_F(LogAsRoot, ALineThatAFullDiskTakesOnlyInPartIsTakenOutAgain) {
    test::mountSmallDisk("disk", 16);
    ASSERT_EQ(wk_log_configure(0, WK_LEVEL_ALL, 0, "disk/app.log", nullptr, "app"), 0);
    const std::string text(3000, 'x'); // Five lines fit, and a sixth in part.
    // The seventh write meets the same free space as the sixth, because the partial line was
    // removed, and must fail in the same way.
    for (int line = 0; line < 7; ++line) {
        write(WK_LEVEL_INFO, text);
    }
    const std::string log = test::readFile("disk/app.log");
    EXPECT_TRUE(log.ends_with('\n'));
    EXPECT_EQ(recordsOf(test::lines(log)), Texts(5, "info work: " + text));
}

TEST_F(Log, RotationKeepsTheNewestCopies) {
    // A limit of one byte makes every line fill the file, so each write ends with a rotation.
    // After "b", .1 holds b and .2 holds a; after "c", they hold c and b, and a is gone.
    logToFile(1, 2);
    for (const char* text : {"a", "b", "c"}) {
        write(WK_LEVEL_INFO, text);
    }
    EXPECT_THAT(fileRecords(), IsEmpty());
    EXPECT_THAT(fileRecords(".1"), ElementsAre("info work: c"));
    EXPECT_THAT(fileRecords(".2"), ElementsAre("info work: b"));
    EXPECT_FALSE(fs::exists("app.log.3"));

    // With this count no rotation happens, although the limit is still one byte: both lines stay
    // in app.log.
    wk_log_set_backup_count(UINT32_MAX);
    write(WK_LEVEL_INFO, "d");
    write(WK_LEVEL_INFO, "e");
    EXPECT_THAT(fileRecords(), ElementsAre("info work: d", "info work: e"));
}

TEST_F(Log, RotationLooksOnlyAtTheCopiesThereAreAndSeesFilesOfAnySize) {
    // With so many copies allowed, a rotation that looked at every name would hold the lock for hours.
    logToFile(1, INT32_MAX);
    const auto start = std::chrono::steady_clock::now();
    for (const char* text : {"a", "b", "c"}) {
        write(WK_LEVEL_INFO, text);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_THAT(fileRecords(".1"), ElementsAre("info work: c"));
    EXPECT_THAT(fileRecords(".3"), ElementsAre("info work: a"));

    wk_log_free();
    // The lower 32 bits of this size are just 10. A size cut to 32 bits would look far smaller
    // than the 5,000,000 limit, and the file would not be rotated.
    constexpr uintmax_t kBeyond32Bits = (uintmax_t{1} << 32) + 10;
    fs::resize_file(kPath, kBeyond32Bits);
    logToFile(5'000'000, 5);
    write(WK_LEVEL_INFO, "d");
    // The exact size shows that the big file was moved away before "d" was written, not after.
    EXPECT_EQ(fs::file_size(std::string(kPath) + ".1"), kBeyond32Bits);
    EXPECT_THAT(fileRecords(), ElementsAre("info work: d"));
}

TEST_F(Log, EightThreadsThroughManyRotationsLoseNoLine) {
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    // A line takes roughly 115 bytes, so 8 * 500 lines fill some 57 files of 8000. That is beyond
    // the 50 checked below and within the 100 copies, past which old lines would be dropped.
    logToFile(8000, 100);
    {
        // Leaving this block joins all the threads, so every line is written before the files are
        // read.
        std::vector<std::jthread> writers;
        for (int thread = 0; thread < kThreads; ++thread) {
            writers.emplace_back([thread] {
                for (int line = 0; line < kLines; ++line) {
                    write(WK_LEVEL_INFO, std::to_string(thread * kLines + line) + " end");
                }
            });
        }
    }
    ASSERT_TRUE(fs::exists("app.log.50"));
    const Texts records = recordsOf(test::lines(test::shell("cat app.log*")));
    EXPECT_THAT(records, Each(MatchesRegex("info work: [0-9]+ end")));
    EXPECT_EQ(records.size(), size_t{kThreads * kLines});
    // Each number from 0 to 3999 is written once. With the right count and no duplicates, none can
    // be missing.
    EXPECT_EQ(std::set(records.begin(), records.end()).size(), records.size());
}

TEST_F(Log, AFailedRotationIsReportedAndLoggingGoesOn) {
    // Puts a folder where the only copy would go; a folder cannot be unlinked like a file, so the
    // rotation fails at its first step.
    test::writeFile("app.log.1/in-the-way", "");
    logToFile(1, 1);
    write(WK_LEVEL_INFO, "a");
    write(WK_LEVEL_INFO, "b");
    const std::string undeleted = "error rotate_logfile: Could not delete log file: Is a directory";
    const std::string unrotated = "warn open_logfile: Log Rotating failed, keep using the original file app.log.";
    // Each write tries the rotation anew and reports again. The two reports go into the same
    // oversized file without setting off a rotation of their own.
    EXPECT_THAT(fileRecords(), ElementsAre("info work: a", undeleted, unrotated, "info work: b", undeleted, unrotated));
}

TEST_F(LogAsRoot, RotationGoesOnPastACopyThatMayNotBeRemoved) {
    logToFile(1, 1);
    write(WK_LEVEL_INFO, "a");
    write(WK_LEVEL_INFO, "b");
    EXPECT_THAT(fileRecords(".1"), ElementsAre("info work: b"));
    EXPECT_THAT(fileRecords(), ElementsAre("error rotate_logfile: Could not delete log file: Operation not permitted"));
}

TEST_F(Log, ALinkInPlaceOfTheFileIsRefusedUntilItIsGone) {
    test::DatagramSink syslog{"/dev/log"};
    test::writeFile("victim", "untouched");
    fs::create_symlink("victim", kPath);
    logToFile(1'000'000, 1);
    write(WK_LEVEL_INFO, "refused");
    EXPECT_EQ(test::readFile("victim"), "untouched");
    const std::string refusal =
        "error open_logfile: Fail to open log file: (app.log) OSErrorStr(Too many levels of symbolic links)";
    // The text is that of ELOOP, which open gives for a link that it was told not to follow. The
    // reports reach syslog even though logToFile leaves its mask at 0.
    EXPECT_THAT(recordsOf(syslog.received()), ElementsAre(refusal, refusal));

    fs::remove(kPath);
    // No new configure call is needed: the logger tries to open the file again when it writes.
    write(WK_LEVEL_INFO, "taken");
    EXPECT_THAT(fileRecords(), ElementsAre("info work: taken"));
}

TEST_F(Log, APipeInPlaceOfTheFileNeitherHangsNorKillsTheHost) {
    ASSERT_EQ(mkfifo(kPath, S_IRWXU), 0);
    logToFile(1'000'000, 1);
    // Opening a pipe for writing normally waits for a reader, so a plain open would hang here.
    write(WK_LEVEL_INFO, "nobody reads");

    UniqueFd reader{open(kPath, O_RDONLY | O_NONBLOCK)};
    write(WK_LEVEL_INFO, "somebody reads");
    char byte = 0;
    // Reading 0 bytes means end of file: nothing was written and no writer holds the pipe. An open
    // writer would give -1 with EAGAIN.
    EXPECT_EQ(read(reader.get(), &byte, 1), 0);
    reader.close();
    // Writing to a pipe without a reader raises SIGPIPE, which kills by default. Getting past this
    // line is the check.
    write(WK_LEVEL_INFO, "the reader has left");
}

TEST(LogText, AppendsTheTextOfErrno) {
    const test::LogCapture log;
    errno = ENOENT;
    WK_LOG_ERRNO_AS("work", WK_LEVEL_WARN, "open %d", 1);
    // The macro must leave errno as it found it, so that callers can still act on it after
    // logging.
    EXPECT_EQ(errno, ENOENT);
    errno = 9999;
    // Without a format the record is the error text alone. The lookup of 9999 fails with 22,
    // EINVAL, which is logged first, and a generic text takes its place.
    WK_LOG_ERRNO_AS("work", WK_LEVEL_WARN, nullptr);
    EXPECT_THAT(log.records(), ElementsAre("warn work: open 1: No such file or directory",
                                           "error wk_last_strerror: retrieving error string failed with errno=22",
                                           "warn work: OS returns error code 9999"));
}

TEST(LogText, TimestampsLevelsAndErrors) {
    // The expected text is in UTC; tzset makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    char stamp[64];
    size_t written = 0;
    // The time is in milliseconds: 1,000,000,000 seconds after 1970 and 27 milliseconds, hence
    // .027.
    EXPECT_EQ(wk_log_timestamp(1'000'000'000'027, stamp, sizeof stamp, nullptr), 0);
    EXPECT_STREQ(stamp, "Sun Sep 09 01:46:40.027 2001");
    // Ten bytes hold nine characters and the terminator. A cut stamp still counts as success, and
    // the length leaves the terminator out.
    EXPECT_EQ(wk_log_timestamp(0, stamp, 10, &written), 0);
    EXPECT_EQ(written, 9U);
    EXPECT_EQ(wk_log_timestamp(UINT64_MAX, stamp, sizeof stamp, nullptr), -1) << "a year of more than four digits";

    EXPECT_EQ(wk_log_level_from_name("encrypt"), 32U);
    EXPECT_EQ(wk_log_level_from_name("Error"), 0U);
    // The names do not round-trip: "encrypt" is read as 32, but 32 is written as "off".
    EXPECT_STREQ(wk_log_level_name(32), "off");
    EXPECT_STREQ(wk_log_level_name(3), "");
    EXPECT_EQ(wk_log_is_single_level(3), -1);
    // All levels up to 8 are 1 + 2 + 4 + 8 = 15. The 6 below is two bits, 4 and 2, and so no level
    // to count up to.
    EXPECT_EQ(wk_log_mask_up_to(8), 15U);
    EXPECT_EQ(wk_log_mask_up_to(223), 223U);
    EXPECT_EQ(wk_log_mask_up_to(6), 0U);
    EXPECT_STREQ(wk_error_string(-8), "Invalid parameter.");
    EXPECT_STREQ(wk_error_string(1), "Error mapping error code to string");
}

} // namespace

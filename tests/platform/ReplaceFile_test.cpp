/*
 * Exercises platform::replaceFile and platform::replaceOpenFile on targets that are awkward to
 * write: a file in a folder closed to new entries, a named pipe, a file under a lease. Code that
 * lowers a limit or risks a fatal signal runs in a child through test::childStatus, so the effect
 * ends with that child, and status 0 means that its checks held. What is left on disk is then read
 * back, mostly by the parent, through paths relative to the working directory.
 */
#include "ReplaceFile.h"

#include "LeaseHolder.h"
#include "OpenTrace.h"
#include "Sandbox.h"
#include "UniqueFd.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ReplaceResult;

using ReplaceFile = test::Sandboxed;

TEST_F(ReplaceFile, AFileThatCannotBeReplacedWholeUnderTheFileSizeLimitStaysAsItWas) {
    // No draft can be made in a folder that is not ours to change, so the file is overwritten in place.
    const std::string old(10'000, 'o');
    test::writeFile("locked/file", old);
    // Without write permission the folder takes no new entry, while the file in it can still be
    // opened for writing.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* what;
        size_t newSize;
        rlim_t limit;
        bool done;
    };
    // The old file has 10,000 bytes, so a limit may fall inside the old bytes or past their end.
    // With 20,000 new bytes and a limit of 15,000, a plain overwrite would destroy all the old
    // bytes before it failed, yet they must survive. A size equal to the limit still fits.
    const Case cases[] = {
        {"shorter, but longer than the limit", 8'000, 5'000, false},
        {"as long, and longer than the limit", 10'000, 9'999, false},
        {"longer, with the limit inside the old bytes", 20'000, 5'000, false},
        {"longer, with the limit beyond the old end", 20'000, 15'000, false},
        {"longer, at the limit", 20'000, 20'000, true},
        {"shorter, below the limit", 3'000, 5'000, true},
    };
    for (const auto& [what, newSize, limit, done] : cases) {
        SCOPED_TRACE(what);
        const std::string bytes(newSize, 'n');
        for (const bool alreadyOpen : {false, true}) {
            const int status = test::childStatus([&] {
                // Set in the child only, since the parent must write the 10,000 old bytes again
                // for the next round.
                test::allowFileSize(limit);
                const UniqueFd file{open("locked/file", O_RDWR | O_CLOEXEC)};
                const ReplaceResult result = alreadyOpen ? platform::replaceOpenFile(file.get(), "locked/file", bytes)
                                                         : platform::replaceFile("locked/file", bytes);
                test::requireInChild(result == (done ? ReplaceResult::Done : ReplaceResult::WriteFailed));
            });
            EXPECT_EQ(status, 0) << test::describeStatus(status);
            const std::string now = test::readFile("locked/file");
            // Compared inside EXPECT_TRUE so that a failure prints the size and the count of old
            // bytes left, not thousands of characters.
            EXPECT_TRUE(now == (done ? bytes : old)) << "already open: " << alreadyOpen << ", " << now.size()
                                                     << " bytes, of them old: " << std::ranges::count(now, 'o');
            // A successful round leaves the new bytes behind, so the old ones are put back and the
            // folder is closed again before the next round.
            fs::permissions("locked", fs::perms::owner_all);
            test::writeFile("locked/file", old);
            fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
        }
    }
    // A draft left behind by any of the rounds would show up here as a second name.
    EXPECT_THAT(test::lines(test::shell("ls -A locked")), testing::ElementsAre("file"));
}

TEST_F(ReplaceFile, APipeThatNobodyReadsFailsAtOnce) {
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    const int status = test::childStatus(
        [] { test::requireInChild(platform::replaceFile("pipe", "text") == ReplaceResult::OpenFailed); });
    EXPECT_EQ(status, 0) << test::describeStatus(status);

    // One that is read is written, as before.
    const UniqueFd reader{open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    ASSERT_EQ(platform::replaceFile("pipe", "text"), ReplaceResult::Done);
    char bytes[8] = {};
    EXPECT_EQ(read(reader.get(), bytes, sizeof bytes), 4);
}

TEST_F(ReplaceFile, APipeWhoseReaderComesAndGoesFailsWithoutKillingTheHost) {
    // The reader may leave between the open and the write, which then meets a pipe that nobody reads.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    const int status = test::childStatus([] {
        std::atomic<bool> done{false};
        std::thread reader{[&] {
            while (!done) {
                // The read end exists only for a moment, so a write may find a reader, find none,
                // or lose it midway.
                close(open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            }
        }};
        int broken = 0;
        // Runs at least 1,000 calls and goes on until one has failed with EPIPE, so the test can't
        // pass without having met the broken pipe.
        for (int call = 0; call < 1'000 || broken == 0; ++call) {
            const ReplaceResult result = platform::replaceFile("pipe", "text");
            broken += result == ReplaceResult::WriteFailed && errno == EPIPE ? 1 : 0;
        }
        done = true;
        reader.join();
        sigset_t pending;
        // An unblocked SIGPIPE at its default would have ended the child. This also rules out one
        // that was held back and left pending.
        test::requireInChild(sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 0);
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
}

TEST_F(ReplaceFile, AFileThatAnotherProcessHoldsALeaseOnIsWrittenOnceTheLeaseIsGivenUp) {
    using OnBreak = test::LeaseHolder::OnBreak;
    for (const OnBreak onBreak : {OnBreak::GiveUp, OnBreak::TakeAgain}) {
        SCOPED_TRACE(onBreak == OnBreak::GiveUp ? "given up" : "taken again at once");
        test::writeFile("leased", "old");
        // A read lease is broken by an open for writing. The holder lives for one round, so the
        // next round starts with a fresh one.
        test::LeaseHolder holder{"leased", F_RDLCK, onBreak};
        ASSERT_TRUE(holder.holds());
        const int status = test::childStatus(
            [] { test::requireInChild(platform::replaceFile("leased", "new") == ReplaceResult::Done); });
        EXPECT_EQ(status, 0) << test::describeStatus(status);
        EXPECT_TRUE(onBreak == OnBreak::GiveUp || holder.tookAgain());
        EXPECT_EQ(test::readFile("leased"), "new");
    }
}

TEST_F(ReplaceFile, APipePutInTheLeasedFilesPlaceWhileTheLeaseIsBrokenGetsNoByte) {
    // A blocking open would have opened the file that it met, not what took its place while it waited.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    test::writeFile("leased", "old");
    const int status = test::childStatus([] {
        // The kernel announces a lease break with SIGIO, whose default action would end the
        // process.
        std::signal(SIGIO, SIG_IGN); // This process holds the lease, and gives it up unasked.
        const UniqueFd old{open("leased", O_RDONLY | O_CLOEXEC)};
        const UniqueFd reader{open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
        // A read lease needs a descriptor opened read-only. The pipe's reader is open beforehand,
        // so a stray write would find a reader and its byte could be seen below.
        test::requireInChild(old && reader && fcntl(old.get(), F_SETLEASE, F_RDLCK) == 0);
        bool swapped = false;
        const test::Traced traced = test::traceOpens(
            [] { test::requireInChild(platform::replaceFile("leased", "new") == ReplaceResult::OpenFailed); },
            [&](const test::TracedOpen& open) {
                // The open that met the lease has begun its break.
                if (!swapped && open.path == "leased" && open.result == -EWOULDBLOCK) {
                    // The rename comes first, so that the name already leads to the pipe when the
                    // lease ends. `swapped` keeps later opens from repeating this.
                    swapped = rename("pipe", "leased") == 0 && fcntl(old.get(), F_SETLEASE, F_UNLCK) == 0;
                }
            });
        test::requireInChild(traced.status == 0 && swapped);
        char byte = 0;
        // Gives 0 when no writer is left and -1 when one is open but has written nothing. Only a
        // byte that arrived gives 1.
        test::requireInChild(read(reader.get(), &byte, 1) <= 0);
        // The descriptor still reaches the old file after the rename took its name; 'n' here would
        // mean that it had been overwritten.
        test::requireInChild(pread(old.get(), &byte, 1, 0) == 1 && byte == 'o');
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
}

} // namespace

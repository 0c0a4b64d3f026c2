#include "wk_directory.h"
#include "wk_file.h"

#include "LeaseHolder.h"
#include "LogCapture.h"
#include "OpenTrace.h"
#include "Sandbox.h"
#include "UniqueFd.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;
using testing::ElementsAre;

using File = test::Sandboxed;
using FileAsRoot = test::Sandboxed;

TEST_F(File, ExistenceAndSizeAreThoseOfThePathItself) {
    fs::create_symlink("nowhere", "dangling");
    EXPECT_EQ(wk_file_exists("dangling"), 0);
    EXPECT_EQ(wk_file_get_size("dangling"), 7U);
    EXPECT_EQ(wk_file_exists("nowhere"), -1);

    writeFile("huge", "");
    fs::resize_file("huge", 4'294'967'297);
    EXPECT_EQ(wk_file_get_size("huge"), 1U);

    ASSERT_EQ(wk_directory_create("closed"), 0);
    EXPECT_EQ(fs::status("closed").permissions(), fs::perms::owner_all);
    EXPECT_EQ(wk_directory_exists("closed"), 0);
    EXPECT_EQ(wk_directory_exists("huge"), -1);
    EXPECT_EQ(wk_directory_create("no/parent"), -1);
    fs::permissions("closed", fs::perms::none);
    EXPECT_EQ(wk_file_exists("closed/file"), 13);
}

TEST_F(File, FailedMoveLeavesTheDestination) {
    writeFile("target", "old");
    EXPECT_EQ(wk_file_move("missing", "target"), -1);
    EXPECT_EQ(readFile("target"), "old");

    writeFile("source", "new");
    EXPECT_EQ(wk_file_move("source", "target"), 0);
    EXPECT_EQ(readFile("target"), "new");
    EXPECT_FALSE(fs::exists("source"));
}

TEST_F(File, RemoveTakesTheLinkAndNotItsTarget) {
    writeFile("target", "kept");
    fs::create_symlink("target", "link");
    EXPECT_EQ(wk_file_remove("link"), 0);
    EXPECT_FALSE(fs::is_symlink("link"));
    EXPECT_EQ(readFile("target"), "kept");
}

TEST_F(FileAsRoot, RemoveSparesTheFilesOfRootAndDeleteDoesNot) {
    writeFile("file", "kept");
    EXPECT_EQ(wk_file_remove("file"), -1);
    fs::create_symlink("file", "link");
    EXPECT_EQ(wk_file_delete("link"), -1);
    EXPECT_EQ(readFile("link"), "kept");

    EXPECT_EQ(wk_file_delete("file"), 0);
    EXPECT_FALSE(fs::exists("file"));
    fs::create_directory("folder");
    EXPECT_EQ(wk_file_delete("folder"), -1);
}

constexpr int kReplace = O_WRONLY | O_CREAT | O_TRUNC;

/// Whether `work` holds in a child that ends within the deadline: a call that hangs fails the test.
bool holdsAtOnce(const std::function<bool()>& work) {
    return test::childStatus([&] { test::requireInChild(work()); }) == 0;
}

TEST_F(File, OpenCreatesAndTruncatesOnlyWhenAsked) {
    const auto put = [](int flags, std::string_view text) {
        const int fd = wk_file_open("file", flags, 0600);
        EXPECT_EQ(fcntl(fd, F_GETFD), FD_CLOEXEC);
        EXPECT_EQ(wk_file_write(fd, text.data(), text.size()), std::ssize(text));
        EXPECT_EQ(wk_file_close(fd), 0);
        return readFile("file");
    };
    EXPECT_EQ(wk_file_open("file", O_RDONLY, 0), -1);
    EXPECT_EQ(put(kReplace, "first"), "first");
    EXPECT_EQ(fs::status("file").permissions(), fs::perms(0600));
    EXPECT_EQ(put(O_WRONLY | O_CREAT, "wo"), "worst");
    EXPECT_EQ(put(kReplace, "no"), "no");

    const UniqueFd file{wk_file_open("file", O_RDONLY, 0)};
    char bytes[8]{};
    EXPECT_EQ(wk_file_read(file.get(), bytes, sizeof bytes), 2);
    EXPECT_STREQ(bytes, "no");
}

TEST_F(File, OpenGivesTheLowestFreeDescriptorAsTheSystemDoes) {
    // A host may close a standard stream and open its log in its place.
    writeFile("existing", "old");
    writeFile("leased", "old");
    for (const char* path : {"existing", "new", "leased"}) {
        SCOPED_TRACE(path);
        std::optional<test::LeaseHolder> holder;
        if (std::string_view(path) == "leased") {
            ASSERT_TRUE(holder.emplace(path, F_WRLCK, test::LeaseHolder::OnBreak::GiveUp).holds());
        }
        const int status = test::childStatus([&] {
            test::requireInChild(close(STDOUT_FILENO) == 0);
            const int lowest = dup(STDERR_FILENO);
            test::requireInChild(close(lowest) == 0);
            test::requireInChild(wk_file_open(path, O_WRONLY | O_CREAT, 0600) == lowest);
        });
        EXPECT_EQ(status, 0) << test::describeStatus(status);
    }
}

TEST_F(File, AnOpenThatMayCreateReachesTheSystemOnThePathWithItsFlags) {
    // Only there does the system apply its own checks of such an open, as of a file that another user has planted in
    // a folder that everyone may write.
    writeFile("source", "new");
    writeFile("existing", "old");
    const test::Traced traced = test::traceOpens([] {
        test::requireInChild(UniqueFd{wk_file_open("existing", O_WRONLY | O_CREAT, 0600)}.close());
        test::requireInChild(UniqueFd{wk_file_open("new", kReplace, 0600)}.close());
        test::requireInChild(wk_file_copy("source", "existing") == 0);
    });
    EXPECT_EQ(traced.status, 0) << test::describeStatus(traced.status);
    std::vector<std::string> opened;
    for (const auto& [path, flags, result] : traced.opens) {
        // The test's own files, and any descriptor opened again.
        if (!path.starts_with('/') || path.find("/fd/") != std::string::npos) {
            opened.push_back(path + ((flags & O_PATH) != 0 ? " looked up" : (flags & O_CREAT) != 0 ? " created" : ""));
        }
    }
    EXPECT_THAT(opened, ElementsAre("existing created", "new created", "source", "existing created"));
}

TEST_F(File, OpenRefusesAllButAPlainFile) {
    writeFile("victim", "kept");
    fs::create_symlink("victim", "link");
    fs::create_symlink("planted", "dangling");
    writeFile("shared", "kept");
    fs::create_hard_link("shared", "second-name");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);

    for (const char* path : {"link", "dangling", "second-name", "pipe", "/dev/null", "/tmp"}) {
        EXPECT_EQ(wk_file_open(path, kReplace, 0600), -1) << path;
    }
    EXPECT_EQ(readFile("victim"), "kept");
    EXPECT_EQ(readFile("shared"), "kept");
    EXPECT_FALSE(fs::exists("planted"));
}

TEST_F(File, OpenIsNotFooledByALinkThatAppearsMeanwhile) {
    writeFile("victim", "kept");
    std::jthread attacker{[](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::ignore = symlink("victim", "file");
            unlink("file");
        }
    }};
    for (int attempt = 0; attempt < 20'000; ++attempt) {
        const UniqueFd file{wk_file_open("file", kReplace, 0600)};
        unlink("file");
    }
    EXPECT_EQ(readFile("victim"), "kept");
}

TEST_F(File, OpenFailsAtOnceForAPipeThatAppearsMeanwhile) {
    // Opening a pipe waits for its other end, which nobody opens.
    std::jthread attacker{[](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::ignore = mkfifo("file", 0600);
            unlink("file");
        }
    }};
    EXPECT_TRUE(holdsAtOnce([] {
        for (int attempt = 0; attempt < 20'000; ++attempt) {
            const UniqueFd file{wk_file_open("file", attempt % 2 == 0 ? O_RDONLY : kReplace, 0600)};
            struct stat status {};
            if (file && (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
                return false;
            }
        }
        return true;
    })) << "an open hung, or gave something else than a regular file";
}

TEST_F(File, OpenAndCopyWaitForALeaseUntilItsHolderGivesItUp) {
    // Whoever owns a file may hold a lease on it, and may take a new one as soon as it has given one up. Only an open
    // that holds the file while the lease is broken can get it then.
    using OnBreak = test::LeaseHolder::OnBreak;
    struct Case {
        const char* what;
        int kind;
        std::function<bool()> work;
    };
    const Case cases[] = {
        {"open to read", F_WRLCK,
         [] {
             const UniqueFd file{wk_file_open("leased", O_RDONLY, 0)};
             char bytes[8]{};
             return wk_file_read(file.get(), bytes, sizeof bytes) == 3 && std::string_view(bytes) == "old";
         }},
        {"open to write", F_RDLCK, [] { return UniqueFd{wk_file_open("leased", O_WRONLY | O_CREAT, 0600)}.close(); }},
        {"copy from", F_WRLCK, [] { return wk_file_copy("leased", "copy") == 0; }},
        {"copy to", F_RDLCK, [] { return wk_file_copy("source", "leased") == 0; }},
    };
    writeFile("source", "new");
    for (const OnBreak onBreak : {OnBreak::GiveUp, OnBreak::TakeAgain}) {
        writeFile("leased", "old");
        for (const auto& [what, kind, work] : cases) {
            SCOPED_TRACE(what);
            test::LeaseHolder holder{"leased", kind, onBreak};
            ASSERT_TRUE(holder.holds());
            EXPECT_TRUE(holdsAtOnce(work)) << "taken again: " << (onBreak == OnBreak::TakeAgain);
            EXPECT_TRUE(onBreak == OnBreak::GiveUp || holder.tookAgain());
        }
        EXPECT_EQ(readFile("copy"), "old");
        EXPECT_EQ(readFile("leased"), "new");
    }
}

TEST_F(File, OpenAndCopyTakeTheFileOfTheCallingThread) {
    // A thread may have descriptors of its own, where the process's number names another file. A lease has the file
    // opened again through its descriptor.
    writeFile("file", "real");
    writeFile("decoy", "decoy");
    test::LeaseHolder holder{"file", F_WRLCK, test::LeaseHolder::OnBreak::TakeAgain};
    ASSERT_TRUE(holder.holds());
    const UniqueFd decoy{open("decoy", O_RDONLY | O_CLOEXEC)};
    ASSERT_TRUE(decoy);
    int copied = -1;
    int opened = -1;
    std::thread{[&] {
        if (unshare(CLONE_FILES) == 0 && close(decoy.get()) == 0) {
            copied = wk_file_copy("file", "copy");
            opened = wk_file_open("file", O_RDONLY, 0);
            close(opened);
        }
    }}.join();
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(readFile("copy"), "real");
    EXPECT_GE(opened, 0);
    EXPECT_TRUE(holder.tookAgain());
}

TEST_F(FileAsRoot, OpenAndCopyWorkWithoutProc) {
    // Without /proc, a file cannot be opened again through its descriptor there.
    writeFile("leased", "old");
    const test::LeaseHolder holder{"leased", F_WRLCK, test::LeaseHolder::OnBreak::GiveUp};
    ASSERT_TRUE(holder.holds());
    EXPECT_TRUE(holdsAtOnce([] {
        return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", "/proc", "tmpfs", 0, nullptr) == 0 && wk_file_copy("leased", "copy") == 0 &&
               wk_file_copy("copy", "new") == 0;
    }));
    EXPECT_EQ(readFile("new"), "old");
}

TEST_F(File, CopyReplacesTheDestinationOnlyWithAnotherFilesBytes) {
    const std::string bytes = std::string(40'000, '\xFF') + std::string("\0\r\n", 3);
    writeFile("source", bytes);
    writeFile("copy", bytes + "longer");
    EXPECT_EQ(wk_file_copy("source", "copy"), 0);
    EXPECT_EQ(readFile("copy"), bytes);

    fs::create_symlink("copy", "link");
    fs::create_hard_link("copy", "second-name");
    for (const char* source : {"missing", "/tmp", "copy", "link", "second-name"}) {
        EXPECT_EQ(wk_file_copy(source, "copy"), -1) << source;
        EXPECT_EQ(fs::file_size("copy"), bytes.size()) << source;
    }
    // Only a regular file is read: a pipe would hold the copy until something writes into it, a device may never end.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    fs::create_symlink("pipe", "link-to-pipe");
    for (const char* source : {"pipe", "link-to-pipe", "/dev/null"}) {
        EXPECT_TRUE(holdsAtOnce([&] { return wk_file_copy(source, "new") == -1; })) << source;
        EXPECT_FALSE(fs::exists("new")) << source;
    }

    // A destination that leads elsewhere is refused, not followed.
    writeFile("victim", "kept");
    fs::create_symlink("victim", "planted");
    fs::create_symlink("missing-victim", "dangling");
    for (const char* destination : {"planted", "dangling", "second-name"}) {
        EXPECT_EQ(wk_file_copy("source", destination), -1) << destination;
    }
    EXPECT_EQ(readFile("victim"), "kept");
    EXPECT_FALSE(fs::exists("missing-victim"));
    EXPECT_EQ(fs::file_size("copy"), bytes.size());
}

TEST_F(FileAsRoot, CopyThatTheDiskCannotHoldFailsAndKeepsWhatItWrote) {
    test::mountSmallDisk("disk", 16);
    std::string bytes(40'000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    writeFile("source", bytes);
    const size_t descriptors = test::openDescriptors();

    EXPECT_EQ(wk_file_copy("source", "disk/copy"), -1);
    EXPECT_EQ(test::openDescriptors(), descriptors);
    const std::string kept = readFile("disk/copy");
    EXPECT_GT(kept.size(), 0U) << "the copy was opened and written to";
    EXPECT_LT(kept.size(), bytes.size());
    EXPECT_EQ(kept, bytes.substr(0, kept.size()));
    EXPECT_EQ(readFile("source"), bytes);
}

TEST_F(File, CopyAndWriteStopAtTheFileSizeLimitWithoutKillingTheHost) {
    const std::string bytes(40'000, 'b');
    writeFile("source", bytes);
    const int status = test::childStatus([] {
        test::allowFileSize(20'000);
        test::requireInChild(wk_file_copy("source", "copy") == -1);
        const UniqueFd file{wk_file_open("copy", O_WRONLY | O_APPEND, 0)};
        test::requireInChild(wk_file_write(file.get(), "more", 4) == -1 && errno == EFBIG);
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_EQ(readFile("copy"), bytes.substr(0, 20'000));
}

TEST_F(File, CopyOfAFileThatTheKernelMakesUpFailsAtOnce) {
    // Each calls itself a regular file of no bytes; reading the first would give gigabytes. The limit keeps a fault
    // small.
    for (const char* source : {"/proc/self/pagemap", "/proc/self/status", "/sys/devices/system/cpu/online"}) {
        fs::remove("made-up");
        fs::remove("copy");
        fs::create_symlink(source, "made-up");
        EXPECT_TRUE(holdsAtOnce([] {
            test::allowFileSize(1 << 20);
            return wk_file_copy("made-up", "copy") == -1;
        })) << source;
        EXPECT_FALSE(fs::exists("copy")) << source;
    }
}

TEST_F(File, RenameIsTriedAgainAfterEachPause) {
    test::LogCapture log;
    writeFile("target", "old");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(wk_file_rename_with_tries("source", "target", 3, 20), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    const char* retry = "warn wk_file_rename_with_tries: unable to rename file (source) retrying in 20 milliseconds.";
    EXPECT_THAT(
        log.take(),
        ElementsAre(retry, retry, "error wk_file_rename_with_tries: unable to rename file (source) after 3 attempts."));

    writeFile("source", "new");
    EXPECT_EQ(wk_file_rename_with_tries("source", "target", 0, 1), -1);
    EXPECT_EQ(wk_file_rename_with_tries("source", "target", 1, 0), -1);
    EXPECT_EQ(readFile("target"), "old");
    EXPECT_EQ(wk_file_rename_with_tries("source", "target", 1, 1), 0);
    EXPECT_EQ(readFile("target"), "new");
    EXPECT_THAT(log.take(), ElementsAre());
}

TEST_F(File, TimesAreThoseOfALinksTarget) {
    writeFile("file", "");
    fs::create_symlink("file", "link");
    test::shell("touch -d @1000000000 file");
    EXPECT_EQ(wk_file_get_mod_time("link"), 1'000'000'000);
    const int64_t birth = std::stoll(test::shell("stat -c %W file"));
    EXPECT_EQ(wk_file_get_birth_time("link"), birth == 0 ? -1 : birth);

    fs::remove("file");
    EXPECT_EQ(wk_file_get_mod_time("link"), -1);
    EXPECT_EQ(wk_file_get_birth_time("link"), -1);
}

} // namespace

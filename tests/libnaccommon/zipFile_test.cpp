#include "zipFile.h"

#include "LogCapture.h"
#include "MiscUtils.h"
#include "Sandbox.h"
#include "UniqueFd.h"
#include "wk_path.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::shell;
using test::shellWord;
using test::writeFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

using Zip = test::Sandboxed;
using ZipAsRoot = test::Sandboxed;

/// Bytes that do not compress.
std::string noise(size_t size) {
    std::string bytes(size, '\0');
    std::ranges::generate(bytes, std::mt19937{});
    return bytes;
}

std::vector<std::string> entries(const std::string& archive) {
    return test::lines(shell("unzip -Z1 " + shellWord(archive) + " | grep -v '^Empty zipfile' || true"));
}

void writeLogs() {
    writeFile("logs/a.txt", std::string(100'000, 'a'));
    writeFile("logs/sub/deeper/noise", noise(300'000));
    writeFile("logs/chunk", noise(2048));
    writeFile("logs/empty", "");
    writeFile("logs/zero-crc", test::fromHex("9d 0a d9 6d"));
}

TEST_F(Zip, FolderComesOutOfUnzipAsItWent) {
    writeLogs();
    shell("touch -d '2021-03-04 05:06:08' logs/a.txt && touch -d @0 logs/empty");
    shell("ln -s a.txt logs/link && ln -s sub logs/folder-link && mkfifo logs/pipe");
    writeFile("out.zip", noise(500'000));
    const size_t descriptors = test::openDescriptors();

    ASSERT_EQ(zipFolder("logs", "out.zip", ""), 0);
    EXPECT_EQ(test::openDescriptors(), descriptors);
    EXPECT_EQ(entries("out.zip"), test::lines(shell("find logs -type f -printf '%P\\n'")));
    EXPECT_THAT(shell("unzip -ZT out.zip a.txt"), HasSubstr("defX 20210304.050608 a.txt"));
    EXPECT_THAT(shell("unzip -ZT out.zip empty"), HasSubstr("19800101.000000"));
    shell("unzip -t out.zip && unzip out.zip -d out && rm logs/*link logs/pipe && diff -r logs out");
}

TEST_F(Zip, DatesOutsideTheFormatBecomeItsFirstOrLastDate) {
    const std::pair<const char*, const char*> dates[] = {
        {"1979-12-31 23:59:59", "19800101.000000"}, {"1980-01-01 00:00:00", "19800101.000000"},
        {"2107-12-31 23:59:59", "21071231.235958"}, {"2108-01-01 00:00:00", "21071231.235958"},
        {"2200-06-15 12:30:00", "21071231.235958"},
    };
    for (const auto& [modified, stamp] : dates) {
        SCOPED_TRACE(modified);
        writeFile("logs/file", "text");
        shell("touch -d '" + std::string(modified) + "' logs/file");
        ASSERT_EQ(zipFolder("logs", "out.zip", ""), 0);
        EXPECT_THAT(shell("unzip -ZT out.zip file"), HasSubstr(" " + std::string(stamp) + " file"));
    }
}

TEST_F(Zip, PasswordProtectsEveryFileWithContent) {
    writeLogs();
    ASSERT_EQ(zipFolder("logs/", "out.zip", "sécret"), 0);
    shell("unzip -P sécret -t out.zip && unzip -P sécret out.zip -d out && diff -r logs out");
    EXPECT_THAT(shell("unzip -v out.zip zero-crc"), HasSubstr(" 00000000 "));
    EXPECT_EQ(shell("unzip -Zv out.zip | grep -c 'security status: *encrypted'"), "4\n");
    EXPECT_EQ(shell("unzip -p -P wrong out.zip empty && ! unzip -qqt -P wrong out.zip a.txt >/dev/null 2>&1"), "");

    ASSERT_EQ(zipFolder("logs/", "again.zip", "sécret"), 0);
    EXPECT_TRUE(readFile("again.zip") != readFile("out.zip"));
}

TEST_F(Zip, FileWithoutAChecksumIsLeftOutOfAProtectedArchive) {
    writeFile("file", "text");
    fs::create_symlink("file", "link");
    test::LogCapture log;
    EXPECT_EQ(create_zipfile_func({"link", "file"}, "out.zip", {"first", "second"}, "secret"), 2);
    EXPECT_THAT(log.take(), ElementsAre("error create_zipfile_func: Checksum computation failed for file: link"));
    EXPECT_THAT(entries("out.zip"), ElementsAre("second"));
    EXPECT_EQ(shell("unzip -p -P secret out.zip"), "text");
}

TEST_F(Zip, WhatCannotBeReadIsReportedAndTheRestArchived) {
    // A folder that cannot be looked into stays as an empty entry, to show that its files are missing.
    const std::pair<const char*, std::vector<std::string>> obstacles[] = {
        {"touch logs/bad && chmod 0 logs/bad", {"a", "z"}},
        {"mkdir -m 0 logs/bad", {"a", "bad/", "z"}},
        {"mkdir logs/bad && touch logs/bad/file && chmod 400 logs/bad", {"a", "z"}},
    };
    writeFile("logs/a", "a");
    for (const auto& [command, kept] : obstacles) {
        SCOPED_TRACE(command);
        shell(command + std::string(" && rm -f logs/z && printf z > logs/z"));
        EXPECT_EQ(zipFolder("logs", "out.zip", ""), 2);
        EXPECT_THAT(entries("out.zip"), testing::UnorderedElementsAreArray(kept));
        shell("unzip -t out.zip && chmod 700 logs/bad && rm -r logs/bad");
    }
}

TEST_F(Zip, WhatIsNotARegularFileOfItsOwnIsLeftOutAtOnce) {
    writeFile("a", "first");
    writeFile("z", "last");
    writeFile("unreadable", "text");
    fs::permissions("unreadable", fs::perms::none);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    fs::create_symlink("/dev/null", "null");
    // A pipe would wait for a writer, the zero device and the page map never end, and the others read as something
    // else than what they hold.
    const char* inputs[] = {"pipe", "null", "/dev/zero", "/proc/self/pagemap", "/proc/self/status", "unreadable"};
    for (const std::string password : {"", "secret"}) {
        for (const char* input : inputs) {
            SCOPED_TRACE(password + " " + input);
            fs::remove("out.zip");
            const int status = test::childStatus([&] {
                test::allowFileSize(1 << 20);
                const int result = create_zipfile_func({"a", input, "z"}, "out.zip", {"a", "bad", "z"}, password);
                test::requireInChild(result == kZipIncomplete);
            });
            EXPECT_EQ(status, 0) << test::describeStatus(status);
            EXPECT_THAT(entries("out.zip"), ElementsAre("a", "z"));
            EXPECT_EQ(shell("unzip -p -P secret out.zip"), "firstlast");
        }
    }
}

TEST_F(Zip, APipeSwappedInForALogAfterTheListingIsLeftOutAtOnce) {
    for (const char* log : {"a.log", "b.log", "c.log"}) {
        writeFile(fs::path("/tmp/FlickerAgentLogs") / log, log);
    }
    const std::string archive = "/home/tester/FlickAgentLogs.zip";
    writeFile(archive, "old");
    const int status = test::childStatus([&] {
        // The old archive is opened for writing only once the logs have been listed. A lease on it holds that open
        // back until the pipe has taken the place of a log.
        std::signal(SIGIO, SIG_IGN);
        const UniqueFd old{open(archive.c_str(), O_RDONLY | O_CLOEXEC)};
        test::requireInChild(fcntl(old.get(), F_SETLEASE, F_RDLCK) == 0);
        std::jthread swap{[&] {
            test::requireInChild(test::eventually([&] { return fcntl(old.get(), F_GETLEASE) == F_UNLCK; }));
            test::requireInChild(unlink("/tmp/FlickerAgentLogs/b.log") == 0);
            test::requireInChild(mkfifo("/tmp/FlickerAgentLogs/b.log", 0600) == 0);
            test::requireInChild(fcntl(old.get(), F_SETLEASE, F_UNLCK) == 0);
        }};
        std::string path;
        test::requireInChild(!SaveFlickAgentLogs(path, 1));
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_THAT(entries(archive), UnorderedElementsAre("a.log", "c.log"));
    for (const char* log : {"a.log", "c.log"}) {
        EXPECT_EQ(shell("unzip -p " + shellWord(archive) + " " + log), log);
    }
}

TEST_F(Zip, NoEntryIsWithoutAName) {
    fs::create_directory("empty");
    const std::string emptyArchive = "PK\5\6" + std::string(18, '\0');
    for (const auto& [folder, result] : {std::pair{"empty", 0}, {"missing", 2}, {"", 2}}) {
        EXPECT_EQ(zipFolder(folder, "out.zip", ""), result) << folder;
        EXPECT_EQ(readFile("out.zip"), emptyArchive) << folder;
    }

    writeFile("sub/file", "text");
    const std::vector<std::string> unusable[] = {{"kept"}, {"", "kept"}, {std::string(65'536, 'n'), "kept"}};
    for (const auto& names : unusable) {
        EXPECT_EQ(create_zipfile_func({"sub/file", "sub/file"}, "out.zip", names, ""), 2);
        EXPECT_THAT(entries("out.zip"), ElementsAre("kept"));
    }
    EXPECT_EQ(create_zipfile_func({"sub/file"}, "out.zip"), 0);
    EXPECT_THAT(entries("out.zip"), ElementsAre("sub/file"));
}

TEST_F(Zip, ArchiveDoesNotSwallowItself) {
    writeFile("logs/noise", noise(100'000));
    writeFile("logs/out.zip", "old");
    EXPECT_EQ(zipFolder("logs", "logs/out.zip", ""), 0);
    EXPECT_THAT(entries("logs/out.zip"), ElementsAre("noise"));
}

TEST_F(ZipAsRoot, FullDiskIsReported) {
    test::mountSmallDisk("small", 16);
    writeFile("large", noise(300'000));
    writeFile("tiny", "x");
    for (const char* password : {"", "secret"}) {
        SCOPED_TRACE(password);
        EXPECT_EQ(create_zipfile_func({"large", "tiny"}, "small/out.zip", {"a", "b"}, password), 2);
        // The entry fits, but not the directory at the end, which repeats its name.
        EXPECT_EQ(create_zipfile_func({"tiny"}, "small/out.zip", {std::string(10'000, 'n')}, password), 2);
        EXPECT_EQ(create_zipfile_func({"tiny"}, "small/out.zip", {"b"}, password), 0);
    }
    EXPECT_EQ(create_zipfile_func({}, "/dev/full"), 2);
    EXPECT_EQ(create_zipfile_func({"tiny"}, "missing/out.zip"), 2);
}

std::vector<std::string> folderList(const fs::path& folder) {
    return test::lines(shell("ls -A " + shellWord(folder.string())));
}

/// Has `zip` make a good archive at `archive`, then replace it under file size limits that the archive outgrows: from
/// none at all to one byte short. Each must fail without killing the host and leave the old archive whole, with
/// nothing beside it.
void expectTheOldArchiveKept(const fs::path& archive, const std::function<bool()>& zip) {
    ASSERT_TRUE(zip());
    const std::string old = readFile(archive);
    ASSERT_FALSE(old.empty());
    shell("unzip -qqt -P secret " + shellWord(archive.string()));
    const std::vector<std::string> around = folderList(archive.parent_path());
    for (const rlim_t limit : {rlim_t{0}, rlim_t{100'000}, rlim_t{old.size() - 1}}) {
        SCOPED_TRACE(limit);
        const int status = test::childStatus([&] {
            test::allowFileSize(limit);
            test::requireInChild(!zip());
        });
        EXPECT_EQ(status, 0) << test::describeStatus(status);
        EXPECT_TRUE(readFile(archive) == old);
        EXPECT_EQ(folderList(archive.parent_path()), around);
    }
    shell("unzip -qqt -P secret " + shellWord(archive.string()));
}

/// A folder that holds nothing else.
fs::path emptyFolder() {
    const fs::path folder = test::scratchFolder() / "archives";
    fs::create_directory(folder);
    return folder;
}

TEST_F(Zip, AnArchiveThatOutgrowsTheFileSizeLimitLeavesTheOldOneAsItWas) {
    writeLogs();
    const fs::path archive = emptyFolder() / "out.zip";
    for (const char* password : {"", "secret"}) {
        SCOPED_TRACE(password);
        expectTheOldArchiveKept(archive, [&] { return zipFolder("logs", archive, password) == kZipComplete; });
        expectTheOldArchiveKept(archive, [&] {
            return create_zipfile_func({"logs/a.txt", "logs/sub/deeper/noise"}, archive, {"a", "b"}, password) ==
                   kZipComplete;
        });
    }

    fs::remove(archive);
    const int status = test::childStatus([&] {
        test::allowFileSize(100'000);
        test::requireInChild(zipFolder("logs", archive, "") == kZipIncomplete);
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_THAT(folderList(archive.parent_path()), testing::IsEmpty());
}

TEST_F(Zip, AgentLogsThatOutgrowTheFileSizeLimitLeaveTheOldArchiveAsItWas) {
    writeFile("/tmp/FlickerAgentLogs/noise", noise(300'000));
    std::string path = "/home/tester/FlickAgentLogs.zip";
    expectTheOldArchiveKept(path, [&] { return SaveFlickAgentLogs(path, 1); });
}

TEST_F(Zip, WhereNoDraftCanBeMadeTheArchiveIsCopiedOverTheOldOneWhole) {
    writeLogs();
    ASSERT_EQ(zipFolder("logs", "reference.zip", ""), 0);
    const fs::path folder = emptyFolder();
    const fs::path archive = folder / "out.zip";
    const auto zip = [&] { return zipFolder("logs", archive, "") == kZipComplete; };
    // Longer and shorter than the new archive.
    for (const std::string& old : {noise(600'000), std::string("old")}) {
        writeFile(archive, old);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(zip());
        EXPECT_TRUE(readFile(archive) == readFile("reference.zip"));
        expectTheOldArchiveKept(archive, zip);
        fs::permissions(folder, fs::perms::owner_all);
    }
}

TEST_F(ZipAsRoot, AnArchiveThatCannotBeRenamedOverIsCopiedOverWhole) {
    writeLogs();
    ASSERT_EQ(zipFolder("logs", "reference.zip", ""), 0);
    // Nothing can be renamed over a file that another is mounted on.
    writeFile("mounted.zip", "old");
    writeFile("out.zip", "");
    ASSERT_EQ(mount("mounted.zip", "out.zip", nullptr, MS_BIND, nullptr), 0) << strerror(errno);
    EXPECT_EQ(zipFolder("logs", "out.zip", ""), kZipComplete);
    EXPECT_TRUE(readFile("mounted.zip") == readFile("reference.zip"));
    EXPECT_THAT(test::lines(shell("ls -A")),
                testing::UnorderedElementsAre("logs", "mounted.zip", "out.zip", "reference.zip"));
}

TEST_F(Zip, AFifoInTheArchivesPlaceIsRefusedAtOnce) {
    shell("mkdir -p /tmp/FlickerAgentLogs && mkfifo /home/tester/FlickAgentLogs.zip");
    const int status = test::childStatus([] {
        std::string path;
        test::requireInChild(!SaveFlickAgentLogs(path, 1));
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_TRUE(fs::is_fifo("/home/tester/FlickAgentLogs.zip"));
    EXPECT_EQ(create_zipfile_func({}, "/dev/null"), kZipIncomplete);
}

TEST_F(Zip, LargeFilesStartAtTheLimitOfThePlainFormat) {
    writeFile("file", "");
    fs::resize_file("file", 4'294'967'294);
    EXPECT_FALSE(isLargeFile("file"));
    fs::resize_file("file", 4'294'967'295);
    EXPECT_TRUE(isLargeFile("file"));
    EXPECT_FALSE(isLargeFile("missing"));
}

TEST_F(Zip, AgentLogsAreSavedAtHomeOrOnTheDesktop) {
    writeFile("/tmp/FlickerAgentLogs/flick.log", "");
    writeFile("/tmp/AgentlessLogs/agentless.log", "");
    std::string path;
    EXPECT_TRUE(SaveFlickAgentLogs(path, 1));
    EXPECT_EQ(path, "/home/tester/FlickAgentLogs.zip");
    EXPECT_THAT(entries(path), ElementsAre("flick.log"));

    wk_path_set_agentless(1);
    EXPECT_FALSE(SaveFlickAgentLogs(path, 0));
    EXPECT_EQ(path, "/home/tester/Desktop/AgentlessLogs.zip");
    fs::create_directory("/home/tester/Desktop");
    EXPECT_TRUE(SaveFlickAgentLogs(path, 0));
    EXPECT_THAT(entries(path), ElementsAre("agentless.log"));
}

} // namespace

/*
 * Exercises creating, listing, copying, removing and searching folders on real trees in a scratch
 * folder. The hard cases are trees that reach the path limit, links that lead outside, entries
 * that cannot be handled and a folder exchanged during its removal. Copy and remove are expected
 * to do as much as they can and still return -1 when something was left. Many tests therefore
 * check the result code together with what is on the disk afterwards.
 */
#include "wk_directory.h"

#include "LogCapture.h"
#include "Sandbox.h"
#include "UniqueFd.h"

#include <fcntl.h>
#include <map>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;
using testing::ElementsAre;
using testing::Pair;

using Directory = test::Sandboxed;
using DirectoryAsRoot = test::Sandboxed;

/// Runs `work` with far less stack and far fewer descriptors than a deep tree has levels to spend them on.
void runCramped(std::function<void()> work) {
    // The hard limit comes down as well, so an unprivileged process cannot raise it again, and
    // whatever runs later in this process keeps it.
    const rlimit descriptors{.rlim_cur = 32, .rlim_max = 32};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &descriptors), 0);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // For a tree of some 2000 levels this leaves about 64 bytes a level, too little for a function
    // that calls itself once per level.
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    // Without captures the lambda converts to the plain function pointer that pthread_create
    // takes. The work travels as the argument.
    const auto start = [](void* function) -> void* {
        (*static_cast<std::function<void()>*>(function))();
        return nullptr;
    };
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, start, &work), 0);
    // The thread uses the parameter work, so this function must not return before it has ended.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

std::string repeated(std::string_view text, int count) {
    std::string result;
    while (count-- > 0) {
        result += text;
    }
    return result;
}

TEST_F(Directory, CreatesEveryMissingParent) {
    // Doubled and trailing slashes must not count as folders of their own.
    EXPECT_EQ(wk_directory_create_recursive((test::scratchFolder().string() + "/a//b/c/").c_str()), 0);
    EXPECT_EQ(fs::status("a/b").permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    // A folder that exists already is a success, whereas a file in its place, below, is a failure.
    EXPECT_EQ(wk_directory_create_recursive("a/b"), 0);

    writeFile("file", "");
    for (const char* path : {"file", "file/below", ""}) {
        EXPECT_EQ(wk_directory_create_recursive(path), -1) << path;
    }
}

TEST_F(Directory, HandleYieldsEachEntryWithItsKind) {
    writeFile("top/file", "");
    fs::create_directory("top/sub");
    fs::create_symlink("sub", "top/link");
    const size_t descriptors = test::openDescriptors();

    wk_dir_handle handle;
    ASSERT_EQ(wk_directory_open("top", &handle), 0);
    EXPECT_STREQ(handle.path, "top");
    std::map<std::string, std::string> kinds;
    // Opening the handle already reads the first entry, so a loop that began with a read would
    // lose it.
    do {
        // The two questions answer 0 for yes. Appending instead of assigning makes a folder or
        // link that is yielded twice show up as "dirdir" or "linklink".
        kinds[handle.name] += wk_directory_entry_is_dir(&handle) == 0 ? "dir" : "";
        kinds[handle.name] += wk_directory_entry_is_link(&handle) == 0 ? "link" : "";
    } while (wk_directory_read(&handle) == 0);
    EXPECT_THAT(kinds, ElementsAre(Pair(".", "dir"), Pair("..", "dir"), Pair("file", ""), Pair("link", "link"),
                                   Pair("sub", "dir")));
    // After the last entry the handle describes none, so the question itself fails.
    EXPECT_EQ(wk_directory_entry_is_dir(&handle), -1);
    EXPECT_EQ(wk_directory_close(&handle), 0);
    EXPECT_EQ(wk_directory_close(&handle), -1);
    EXPECT_EQ(wk_directory_read(&handle), -1);

    // A failed open leaves a handle that yields nothing but can still be closed.
    EXPECT_EQ(wk_directory_open("top/file", &handle), -1);
    EXPECT_EQ(wk_directory_read(&handle), -1);
    EXPECT_EQ(wk_directory_close(&handle), 0);
    EXPECT_EQ(test::openDescriptors(), descriptors);
}

TEST_F(Directory, TreeAsDeepAsThePathLimitIsCopiedSearchedAndRemoved) {
    // 1 + 2046 * 2 = 4093 characters, and "/f" brings the path to 4095, the longest that fits into
    // PATH_MAX with its terminator.
    const std::string down = repeated("/d", 2046);
    ASSERT_EQ(wk_directory_create_recursive(("a" + down).c_str()), 0);
    writeFile("outside/file", "kept");
    test::shell("echo deep > a" + down + "/f");
    // Copying follows this link and makes a real folder of it. Removing takes away the link alone,
    // so the file outside has to survive.
    fs::create_symlink(fs::absolute("outside"), "a/d/link");
    ASSERT_EQ(("a" + down + "/f").size(), 4095U);

    runCramped([&] {
        EXPECT_EQ(wk_directory_copy("a", "b"), 0);
        EXPECT_EQ(readFile("b" + down + "/f"), "deep\n");
        EXPECT_FALSE(fs::is_symlink("b/d/link"));
        EXPECT_EQ(readFile("b/d/link/file"), "kept");
        EXPECT_EQ(wk_directory_is_sub_dir(("b" + down).c_str(), "b", 5000, 10), 0);
        EXPECT_EQ(wk_directory_remove("a"), 0);
    });
    EXPECT_FALSE(fs::exists("a"));
    EXPECT_EQ(readFile("outside/file"), "kept");
}

TEST_F(Directory, EntryBeyondThePathLimitFailsInsteadOfBeingCut) {
    // 22 levels of 186 characters and the top's one make 4093. A name of one letter just fits,
    // while "/file" makes 4098.
    const std::string down = repeated("/" + std::string(185, 'd'), 22);
    ASSERT_EQ(wk_directory_create_recursive(("a" + down).c_str()), 0);
    ASSERT_EQ(("a" + down + "/f").size(), 4095U);
    const auto inside = [&](const std::string& top, const std::string& command) {
        // Starts the command inside the deep folder, where a short relative name reaches entries
        // whose full path is too long.
        return test::shell("env -C " + top + down + " " + command);
    };
    inside("a", "touch file");

    EXPECT_EQ(wk_directory_copy("a", "b"), -1);
    // Nothing may appear under a shortened name.
    EXPECT_EQ(inside("b", "ls"), "");
    EXPECT_EQ(wk_directory_remove("a"), -1);
    EXPECT_EQ(inside("a", "ls"), "file\n");

    // Here only the copy's path is too long, and cut it would name "f".
    inside("a", "mv file f");
    // The longer name "bb" makes the target 4096 characters, one too many.
    EXPECT_EQ(wk_directory_copy("a", "bb"), -1);
    EXPECT_EQ(inside("bb", "ls"), "");
}

TEST_F(Directory, CopyTakesAllThatItCanAndReportsTheRest) {
    // Each command puts an obstacle beside m/file. The links to ".." would make a copy that
    // follows them go round without end.
    const std::pair<const char*, const char*> obstacles[] = {
        {"closed folder", "mkdir -m 0 source/m/bad"},
        {"closed file", "touch source/m/bad && chmod 0 source/m/bad"},
        {"pipe", "mkfifo source/m/bad"},
        {"links up the tree", "ln -s .. source/m/bad && ln -s .. source/m/worse"},
        {"link into the copy", "ln -s ../../copy source/m/bad"},
        {"file where a folder goes", "mkdir source/m/bad && mkdir -p copy/m && touch copy/m/bad"},
    };
    for (const auto& [name, command] : obstacles) {
        SCOPED_TRACE(name);
        const fs::path folder = test::scratchFolder() / name;
        const std::vector<fs::path> files = {"a/file", "m/file", "z/file"};
        for (const fs::path& file : files) {
            writeFile(folder / "source" / file, file.string());
        }
        fs::current_path(folder);
        test::shell(command);

        // The failure is reported, yet the files in the same folder and in its neighbours must all
        // have arrived.
        EXPECT_EQ(wk_directory_copy("source", "copy"), -1);
        for (const fs::path& file : files) {
            EXPECT_EQ(readFile("copy" / file), file);
        }
        EXPECT_FALSE(fs::is_directory("copy/m/bad"));
    }
}

TEST_F(Directory, CopyIntoItselfEnds) {
    writeFile("top/file", "kept");
    fs::create_directory("top/copy");
    // The target is part of the source, so a careless walk would copy its own output again and
    // again. The listing below allows one level: top/copy/file, but no top/copy/copy.
    EXPECT_EQ(wk_directory_copy("top", "top/copy"), -1);
    EXPECT_EQ(wk_directory_copy("top", "top"), -1);
    EXPECT_EQ(wk_directory_copy("top/file", "other"), -1);
    EXPECT_EQ(test::shell("find top | sort"), "top\ntop/copy\ntop/copy/file\ntop/file\n");
    EXPECT_FALSE(fs::exists("other"));
    EXPECT_EQ(readFile("top/file"), "kept");
}

TEST_F(Directory, CopyGoesNowhereThatALinkInTheCopyLeads) {
    writeFile("source/file", "new");
    writeFile("source/sub/file", "new");
    writeFile("source/other", "new");
    writeFile("victim/file", "kept");
    fs::create_directory("copy");
    // A relative link is resolved from the folder that holds it, so this one leads to victim/file.
    // Writing through it would replace "kept".
    fs::create_symlink("../victim/file", "copy/file");
    fs::create_symlink("../victim", "copy/sub");
    fs::create_symlink("victim", "linked-copy");

    EXPECT_EQ(wk_directory_copy("source", "copy"), -1);
    EXPECT_EQ(readFile("copy/other"), "new");
    EXPECT_EQ(wk_directory_copy("source", "linked-copy"), -1);
    // A trailing slash makes the system follow a link in the last place, so this spelling has to
    // be refused as well.
    EXPECT_EQ(wk_directory_copy("source", "linked-copy//"), -1);
    // Prints names and contents together, so an added file would show as well as a changed one.
    EXPECT_EQ(test::shell("find victim -type f -printf '%p ' -exec cat {} \\;"), "victim/file kept");
}

TEST_F(Directory, RemoveTakesLinksWhereverTheyLeadAndFollowsNone) {
    writeFile("top/m", "");
    // Links named before and after their target make it likely that one of them dangles by the
    // time it is removed. The link to itself fails with an error whenever it is followed.
    test::shell("cd top && ln -s m a && ln -s m z && ln -s nowhere dangling && ln -s loop loop");
    fs::create_symlink("top", "link");
    EXPECT_EQ(wk_directory_remove("link"), -1);
    EXPECT_EQ(wk_directory_remove("link/"), -1);
    EXPECT_TRUE(fs::exists("top/m"));

    EXPECT_EQ(wk_directory_remove("top/"), 0);
    EXPECT_FALSE(fs::exists("top"));
    EXPECT_EQ(wk_directory_remove("top"), -1);
}

TEST_F(Directory, RemoveStaysInsideWhenAFolderIsSwappedForALink) {
    // So many files keep the removal busy while the other thread makes its exchange. The folder
    // outside has the same names, so deleting by path would hit them there.
    constexpr int kFiles = 5000;
    for (int i = 0; i < kFiles; ++i) {
        writeFile("top/sub/" + std::to_string(i), "");
        writeFile("outside/" + std::to_string(i), "");
    }
    fs::create_symlink(fs::absolute("outside"), "link");
    const UniqueFd deletions{inotify_init()};
    // The watch is set before the removal starts, so the first deletion is queued even if the
    // thread is late to read it.
    ASSERT_GE(inotify_add_watch(deletions.get(), "top/sub", IN_DELETE), 0);
    std::jthread intruder{[&] {
        char event[1024];
        EXPECT_GT(read(deletions.get(), event, sizeof event), 0);
        // Exchanges the two names in one step, so "top/sub" exists throughout, first as the folder
        // and then as a link to the one outside.
        renameat2(AT_FDCWD, "link", AT_FDCWD, "top/sub", RENAME_EXCHANGE);
    }};
    // The result depends on the moment of the exchange, so what counts is that the files outside
    // are all still there.
    wk_directory_remove("top");
    intruder.join();
    EXPECT_EQ(std::distance(fs::directory_iterator("outside"), {}), kFiles);
}

TEST_F(Directory, RemoveGoesOnAfterAFolderThatStays) {
    // Without write permission on top/m an ordinary user cannot delete its file. That folder and
    // top stay, while a and z have to go.
    test::shell("mkdir -p top/a top/m top/z && touch top/a/file top/m/file top/z/file && chmod 500 top/m");
    EXPECT_EQ(wk_directory_remove("top"), -1);
    EXPECT_EQ(test::shell("find top"), "top\ntop/m\ntop/m/file\n");
}

TEST_F(DirectoryAsRoot, RemoveSparesWhatBelongsToRoot) {
    // The folders belong to whoever runs the test, so only a run as root gives them the owner that
    // the removal spares.
    writeFile("full/file", "kept");
    fs::create_directory("empty");
    EXPECT_EQ(wk_directory_remove("full"), -1);
    EXPECT_EQ(wk_directory_remove("empty"), -1);
    EXPECT_EQ(readFile("full/file"), "kept");
    EXPECT_TRUE(fs::exists("empty"));
}

TEST_F(Directory, SearchKeepsToItsLimitsAndOffLinks) {
    test::shell("mkdir -p a/b/c wide/1 wide/2 wide/3 && ln -s ../a wide/link");
    test::LogCapture log;
    // A direct child is found with a depth limit of 0, and each further level needs one more, so
    // "a/b/c" needs 1.
    EXPECT_EQ(wk_directory_is_sub_dir("a/b", "a", 0, 9), 0);
    EXPECT_EQ(wk_directory_is_sub_dir("a/b/c", "a", 1, 9), 0);
    EXPECT_EQ(wk_directory_is_sub_dir("a", "a", 9, 9), -1);
    // The link in "wide" leads to "a", but the search does not enter it, so "a/b" is not found,
    // and no record is written.
    EXPECT_EQ(wk_directory_is_sub_dir("a/b", "wide", 9, 9), -1);
    EXPECT_THAT(log.take(), ElementsAre());

    // Same folder as above with one level less, which now fails with a warning about the depth.
    EXPECT_EQ(wk_directory_is_sub_dir("a/b/c", "a", 0, 9), -1);
    EXPECT_EQ(wk_directory_is_sub_dir("none", "a", 9, 9), -1);
    EXPECT_EQ(wk_directory_is_sub_dir("a", "none", 9, 9), -1);
    EXPECT_THAT(log.take(), ElementsAre("warn wk_directory_do_dirs_match: Past the max depth permissible",
                                        "warn wk_directory_is_sub_dir: Could not get file information for : 'none'",
                                        "debug wk_directory_do_dirs_match: Could not open directory 'none'"));

    std::vector<int> results;
    for (const char* path : {"wide/1", "wide/2", "wide/3"}) {
        // With a limit of 2, two of the three folders are found and the third is past the limit.
        // Which one depends on the order in which the system lists them, hence the unordered
        // comparison.
        results.push_back(wk_directory_is_sub_dir(path, "wide", 9, 2));
    }
    EXPECT_THAT(results, testing::UnorderedElementsAre(0, 0, -1));
    EXPECT_THAT(log.take(),
                ElementsAre("warn wk_directory_do_dirs_match: More than 2 directories in the current folder"));
}

} // namespace

/*
 * Checks the wk_path functions, from plain text splitting to the folder tree that an application
 * gets under the user's home or under /opt/orvent. The root and the location are state of the
 * process: wk_path_set_home_path, wk_path_init and wk_path_set_location change them, and the
 * getters build their answers from them, so the order of calls matters within a test. The helpers
 * got, gotFile, part and taken turn the different signatures into one string, with a marker for
 * failure, so that expectations can be written as simple comparisons.
 */
#include "wk_path.h"

#include "LogCapture.h"
#include "Owner.h"
#include "Sandbox.h"

#include <thread>

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;

using Path = test::Sandboxed;

// Stands for a failed call, so that failures and paths can share one table of expected strings.
constexpr const char* kFails = "(fails)";

/// What `call` writes into a buffer of exactly `size` bytes.
std::string got(const std::function<int(char*, int)>& call, int size = 4096) {
    // The filling leaves no terminator in the buffer by chance; the called function has to write
    // its own.
    std::vector<char> out(size, 'x');
    return call(out.data(), size) == 0 ? out.data() : kFails;
}

// For functions that take the buffer first and the name second; the lambda puts the name in
// between.
std::string gotFile(int (*call)(char*, const char*, int), const char* name) {
    return got([&](char* out, int size) { return call(out, name, size); });
}

// For functions that take the path first. Binding it leaves the buffer and size that got passes.
std::string part(int (*call)(const char*, char*, int), const char* path, int size = 4096) {
    return got(std::bind_front(call, path), size);
}

std::string taken(char* text) {
    // Takes over the malloc'ed text. The temporary owner lives until the returned string has been
    // built, so the copy is made before the memory is freed.
    return text ? Malloced<char>{text}.get() : kFails;
}

TEST_F(Path, HomePathBuildsAPrivateTreeInTheDatabasesHomeFolder) {
    // No root has been set yet, so the folder names are attached to nothing.
    EXPECT_EQ(got(wk_path_get_lib_dir), "/lib");
    EXPECT_EQ(got(wk_path_get_log_dir), "/log");

    // The tree still appears in /home/tester, so the home folder is taken from the user database
    // and not from this variable.
    setenv("HOME", "/tmp", 1);
    ASSERT_EQ(wk_path_set_home_path("wardkeep"), 0);
    // Here find matches the mode exactly, so a folder that others could enter, or one that is
    // missing, changes the list.
    EXPECT_EQ(test::shell("cd /home/tester && find .orvent -perm 700 | sort | xargs"),
              ".orvent .orvent/wardkeep .orvent/wardkeep/bin .orvent/wardkeep/lib .orvent/wardkeep/log\n");
    EXPECT_EQ(got(wk_path_get_user_home), "/home/tester");
    EXPECT_EQ(got(wk_path_get_home_root), "/home/tester/.orvent/wardkeep/");
    // Six bytes hold "/home" and the terminator: the root is cut to fit and the call succeeds.
    // Only a size of 0 fails.
    EXPECT_EQ(got(wk_path_get_home_root, 6), "/home");
    EXPECT_EQ(got(wk_path_get_home_root, 0), kFails);
    EXPECT_EQ(got(wk_path_get_predeployed_root), "/");
    // Setting the home path to this name is not enough; the answer becomes 1 when wk_path_init is
    // given the name, as a later test shows.
    EXPECT_EQ(wk_is_wardkeep_app(), 0);
}

TEST_F(Path, LocationPicksTheRootOfAllButTheLogs) {
    // The folder must exist beforehand: unlike the tree in the home folder, the predeployed one is
    // expected and not created.
    fs::create_directories("/opt/orvent/app");
    // Location 1 is the home folder. The others lead to /opt, even 7, which is stored and handed
    // back like the rest.
    const std::pair<int, std::string> roots[] = {
        {1, "/home/tester/.orvent/app"}, {2, "/opt/orvent/app"}, {3, "/opt/orvent/app"}, {7, "/opt/orvent/app"}};
    for (const auto& [location, root] : roots) {
        SCOPED_TRACE(location);
        ASSERT_EQ(wk_path_init("app", location), 0);
        EXPECT_EQ(wk_path_get_location(), location);
        EXPECT_EQ(wk_path_is_location_resources(), location == 3);
        EXPECT_EQ(got(wk_path_get_lib_dir), root + "/lib");
        EXPECT_EQ(got(wk_path_get_bin_dir), root + "/bin");
        EXPECT_EQ(got(wk_path_get_l10n_dir), root + "/l10n");
        EXPECT_EQ(gotFile(wk_path_get_lib_file, "f"), root + "/lib/f");
        EXPECT_EQ(gotFile(wk_path_get_bin_file, "f"), root + "/bin/f");
        // Logs stay in the home folder for every location.
        EXPECT_EQ(gotFile(wk_path_get_log_file, "f"), "/home/tester/.orvent/app/log/f");
    }
    EXPECT_EQ(gotFile(wk_path_get_lib_file, nullptr), kFails);
}

TEST_F(Path, FailedLocationIsNotStored) {
    test::LogCapture log;
    EXPECT_EQ(wk_path_set_location(3), -1);
    EXPECT_THAT(log.take(), Contains("error path_tree_init: unable to create root directory ()."));

    EXPECT_EQ(wk_path_init("app", 2), -1);
    // The private tree is made before the location is checked, so it stays behind even though the
    // call fails.
    EXPECT_TRUE(fs::exists("/home/tester/.orvent/app/log"));
    EXPECT_THAT(log.take(), testing::IsSupersetOf({
                                "error wk_path_set_location: Orvent predeploy directory corrupt (/opt/orvent/app/)",
                                "error wk_path_init: unable to establish orvent app dir.",
                            }));

    // A plain file now blocks the name of the bin folder. The messages end with bin, so the
    // missing log folder is not tried after that.
    test::shell("cd /home/tester/.orvent/app && rmdir bin log && touch bin");
    EXPECT_EQ(wk_path_set_location(3), -1);
    EXPECT_THAT(log.take(), ElementsAre("debug create_path: creating directory: /home/tester/.orvent/app/bin",
                                        "error create_path: error creating directory: /home/tester/.orvent/app/bin",
                                        "error path_tree_init: unable to create bin directory."));
    // Neither the 2 nor the 3 that failed above has replaced the location.
    EXPECT_EQ(wk_path_get_location(), 1);
}

TEST_F(Path, FirstAnswerAboutTheApplicationHolds) {
    // The first answer is kept for the life of the process, so every case needs a process of its
    // own. EXPECT_EXIT provides it, and the exit code carries the answer back.
    const auto answer = [](const char* first, const char* later) {
        wk_path_init(first, 1);
        wk_is_wardkeep_app();
        wk_path_init(later, 1);
        _exit(wk_is_wardkeep_app());
    };
    EXPECT_EXIT(answer("wardkeep", "other"), testing::ExitedWithCode(1), "");
    // The name must match in case and in full; a "no" is kept just as firmly as a "yes".
    EXPECT_EXIT(answer("Wardkeep", "wardkeep"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(answer("wardkeep2", "wardkeep"), testing::ExitedWithCode(0), "");
}

TEST_F(Path, ThreadsNeverSeeAHalfSetRoot) {
    // Both threads set the same root over and over, so the only right answer never changes, and
    // any other text is a root caught in the middle of being replaced.
    const auto work = [] {
        for (int round = 0; round < 200; ++round) {
            ASSERT_EQ(wk_path_set_home_path("app"), 0);
            ASSERT_EQ(got(wk_path_get_log_dir), "/home/tester/.orvent/app/log");
        }
    };
    const std::jthread other{work};
    work();
}

TEST(PathText, SplitsAtTheLastSlash) {
    const struct {
        const char *path, *dirname, *basename, *parent;
    } cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", "b"}, {"a/b/", "a/b", "", "b"},         {"a//c", "a/", "c", "a"},
        {"/file", "", "file", kFails},        {"file", kFails, "file", kFails}, {nullptr, kFails, kFails, kFails},
    };
    // The parent is the last name within the dirname. For "a//c" that is "a", with the slash at
    // the end of "a/" skipped; for "/file" nothing is left, so it fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "null");
        EXPECT_EQ(part(wk_path_dirname, c.path), c.dirname);
        EXPECT_EQ(part(wk_path_basename, c.path), c.basename);
        EXPECT_EQ(part(wk_path_parent_name, c.path), c.parent);
    }
    EXPECT_EQ(part(wk_path_dirname, "abc/d", 5), "abc");
    // Dirname refuses a buffer of 4 although "abc" and its terminator would fill it exactly;
    // basename below cuts its result to fit instead.
    EXPECT_EQ(part(wk_path_dirname, "abc/d", 4), kFails);
    EXPECT_EQ(part(wk_path_basename, "a/long", 3), "lo");
}

TEST(PathText, JoinsInPlaceAndCutsToFit) {
    char path[8] = "a";
    // Source and target are the same buffer, so the join must not overwrite what it has yet to
    // read. A null name leaves the path as it is.
    EXPECT_EQ(wk_path_join(path, sizeof path, path, nullptr), 0);
    EXPECT_STREQ(path, "a");
    EXPECT_EQ(wk_path_join(path, sizeof path, path, ""), 0);
    EXPECT_STREQ(path, "a/");
    EXPECT_EQ(wk_path_join(path, sizeof path, "dir", "name"), 0);
    // The whole "dir/name" has 8 characters. The buffer keeps 7 and the terminator, and the cut is
    // not reported.
    EXPECT_STREQ(path, "dir/nam");
    EXPECT_EQ(wk_path_join(path, sizeof path, nullptr, "name"), -1);
}

TEST_F(Path, AbsoluteAndExecutableAreJudgedNarrowly) {
    EXPECT_EQ(wk_path_is_absolute("/a/b"), 1);
    // Two dots count against a path even inside a name, where they do not lead to the parent
    // folder.
    EXPECT_EQ(wk_path_is_absolute("/a/x..y"), 0);
    EXPECT_EQ(wk_path_is_absolute("a/b"), 0);

    // Mode 770 lets owner and group execute, 001 only everyone else. Only the last bit is judged,
    // whoever asks.
    test::shell("touch ours theirs && chmod 770 ours && chmod 001 theirs");
    EXPECT_EQ(wk_path_is_executable("ours"), -1);
    EXPECT_EQ(wk_path_is_executable("theirs"), 0);
}

TEST_F(Path, HomePrefixIsReplaced) {
    // The prefix is replaced as plain text, so "~x" becomes "/home/testerx" and not the home of a
    // user x. It counts only at the very start.
    const std::pair<const char*, std::string> cases[] = {
        {"~", "/home/tester"}, {"~x", "/home/testerx"}, {"$home/x", "/home/tester/x"},
        {"$HOM", kFails},      {"/~", kFails},          {nullptr, kFails},
    };
    for (const auto& [path, expanded] : cases) {
        EXPECT_EQ(taken(wk_path_expand_home(path)), expanded);
        EXPECT_EQ(wk_path_has_home_prefix(path), expanded == kFails ? -1 : 0) << expanded;
    }
}

TEST_F(Path, WordExpansionRunsNoCommand) {
    // Expansion splits at blanks as a shell does, and only the first word is returned.
    EXPECT_EQ(taken(wk_create_absolute_path("~/a b")), "/home/tester/a");
    // A pattern that matches no file is left as it stands.
    EXPECT_EQ(taken(wk_create_absolute_path("${HOME}/a?")), "/home/tester/a?");
    setenv("EMPTY", "", 1);
    for (const char* path :
         {"$(touch ran)", "`touch ran`", "a;touch ran", "a $NOT_DEFINED/x", " ", "$(())", "$[]", "${EMPTY:?}"}) {
        test::LogCapture log;
        EXPECT_EQ(taken(wk_create_absolute_path(path)), kFails) << path;
        EXPECT_THAT(log.take(), Contains(testing::StartsWith("debug wk_create_absolute_path: "))) << path;
    }
    EXPECT_FALSE(fs::exists("ran"));
}

TEST_F(Path, ResolvedPathMustFitItsBuffer) {
    fs::path folder = test::scratchFolder();
    for (int level = 0; level < 4; ++level) {
        folder /= std::string(250, 'd');
    }
    // The name takes what is left of 1022 after the folder, and the slash makes it 1023, which
    // with the terminator fills 1024 bytes.
    const fs::path longest = folder / std::string(1022 - folder.native().size(), 'f');
    ASSERT_EQ(longest.string().size(), 1023U);
    test::writeFile(longest, "");
    test::writeFile(longest.string() + "f", "");
    // The links have short names, so it is the resolved path, not the given one, that meets the
    // limit.
    fs::create_symlink(longest, "fits");
    fs::create_symlink(longest.string() + "f", "long");

    test::LogCapture log;
    std::string resolved(4096, 'x');
    // Here 1 means success and 0 failure, unlike the functions that return 0 and -1.
    EXPECT_EQ(wk_path_resolve_to_absolute("./fits", resolved.data()), 1);
    EXPECT_EQ(resolved.c_str(), longest);
    EXPECT_EQ(wk_path_resolve_to_absolute("long", resolved.data()), 0);
    EXPECT_EQ(wk_path_resolve_to_absolute("none", resolved.data()), 0);
    // The function is not told the size of the buffer. Nothing from byte 1024 on may be touched,
    // not even for the path that is one character too long.
    EXPECT_EQ(resolved.find_first_not_of('x', 1024), resolved.npos);
    const std::string failed = "error wk_path_resolve_to_absolute: Failed to resolve real path for : ";
    EXPECT_THAT(log.take(),
                ElementsAre(failed + "long: File name too long", failed + "none: No such file or directory"));
}

TEST_F(Path, ProcessFoldersAreWholeOrNothing) {
    EXPECT_EQ(wk_path_chdir("/opt"), 0);
    EXPECT_EQ(wk_path_chdir("none"), -1);
    // Five bytes are just enough for "/opt" and its terminator, which also shows that the failed
    // chdir changed nothing. With four, the call fails instead of giving a cut path.
    EXPECT_EQ(got(wk_path_getcwd, 5), "/opt");
    EXPECT_EQ(got(wk_path_getcwd, 4), kFails);
    EXPECT_EQ(got(wk_path_get_flickagent_current), fs::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(got(wk_path_get_flickagent_current, 4), kFails);
}

} // namespace

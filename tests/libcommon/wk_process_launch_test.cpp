/*
 * Checks the functions that start a program after verifying its signature. The fixture writes and
 * signs a small script that records its own argument vector in a file; a test launches it and
 * compares that file with what it passed in. Launches that return a process id leave a child to
 * wait for, while the other forms must leave none, so their tests poll for the file instead.
 * Failures are checked both by return value and by the absence of child processes.
 */
#include "wk_process.h"

#include "LogCapture.h"
#include "Sandbox.h"
#include "SigningAuthority.h"

#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::SizeIs;

constexpr const char* kTeam = build_settings::kTeamIdentifier;

class Launch : public test::Sandboxed {
protected:
    // Signing comes last, because the signature holds only for the content that the file had at
    // that moment; rewriting the script afterwards makes launches fail.
    void prepare() override {
        signer = test::trustedAuthority().issue();
        // Written whole, then moved, so that a vector that is there is complete.
        test::writeScript("tool", R"(printf '%s\n' "$0" "$@" >vector.$$ && /bin/mv vector.$$ vector)");
        signer->sign("tool");
    }

    /// Waits for the child to end, and returns the argument vector that it got.
    static std::vector<std::string> vectorOf(pid_t child) {
        // Starts at -1 so that a waitpid that fails is not mistaken for a child that ended well.
        int status = -1;
        EXPECT_GT(waitpid(child, &status, 0), 0);
        EXPECT_EQ(status, 0);
        return takeVector();
    }

    /// Waits for a process that is not ours to have run, and returns the argument vector that it got.
    static std::vector<std::string> vectorOfDetached() {
        EXPECT_TRUE(test::eventually([] { return fs::exists("vector"); }));
        return takeVector();
    }

    // Removes the file after reading it. Otherwise the next wait in the same test would find the
    // old vector and return at once.
    static std::vector<std::string> takeVector() {
        std::vector<std::string> vector = test::lines(test::readFile("vector"));
        fs::remove("vector");
        return vector;
    }

    /// The children of this process that have ended and wait to be reaped.
    static int zombieChildren() {
        int zombies = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            std::ifstream stat{entry.path() / "stat"};
            std::string line;
            // Skips entries of /proc that are not processes, and processes that ended between the
            // listing and the reading of their file.
            if (name.find_first_not_of("0123456789") != std::string::npos || !std::getline(stat, line)) {
                continue;
            }
            // After the name in parentheses, which may hold anything: the state, then the parent's id.
            std::istringstream fields{line.substr(line.rfind(')') + 1)};
            char state = 0;
            pid_t parent = 0;
            fields >> state >> parent;
            zombies += state == 'Z' && parent == getpid();
        }
        return zombies;
    }

    // With WNOHANG, waitpid gives 0 for a child that still runs and the id of one that has ended.
    // It gives -1 only if there is no child at all.
    static bool hasNoChild() { return waitpid(-1, nullptr, WNOHANG) == -1; }

    std::optional<test::Identity> signer;
};

TEST_F(Launch, ASignedToolGetsItsArguments) {
    const test::LogCapture log;
    char first[] = "-dst";
    char second[] = "a b;c";
    // The count below is 4, but the vector ends at the null in third place, so the fourth entry
    // must not reach the tool.
    char* argv[] = {first, second, nullptr, first};
    const std::string tool = fs::absolute("tool");
    const int child = wk_launch_process_return_pid(tool.c_str(), 4, argv, kTeam, 1);
    ASSERT_GT(child, 0);
    EXPECT_THAT(vectorOf(child), ElementsAre(tool, "-dst", "a b;c"));
    // Each argument in the message is followed by a blank, the last one too.
    EXPECT_THAT(log.records(),
                Contains("debug wk_launch_process_return_pid: launching process (" + tool + " -dst a b;c )"));

    // The count cuts the vector as well: with 1, only "-dst" is passed.
    ASSERT_EQ(wk_launch_process_argv(tool.c_str(), 1, argv, kTeam), 0);
    EXPECT_THAT(vectorOfDetached(), ElementsAre(tool, "-dst"));
    // Runs of blanks separate arguments, and double quotes keep one together and are removed. The
    // dollar sign stays, so no shell expands the text.
    ASSERT_EQ(wk_launch_process(tool.c_str(), "one   \"two $words\"", kTeam), 0);
    EXPECT_THAT(vectorOfDetached(), ElementsAre(tool, "one", "two $words"));
    EXPECT_THAT(vectorOf(wk_launch_process_cmdline_return_pid(tool.c_str(), nullptr, kTeam)), ElementsAre(tool));
}

TEST_F(Launch, TheFormsWithoutAnIdLeaveNoZombie) {
    // The file is named after the process id, so each launch leaves an entry of its own to count.
    test::writeScript("quick", "touch ran/$$");
    signer->sign("quick");
    fs::create_directory("ran");
    char argument[] = "x";
    char* argv[] = {argument, nullptr};
    constexpr int kLaunches = 5;
    for (int launch = 0; launch < kLaunches; ++launch) {
        // Takes turns: launches 0, 2 and 4 pass a vector, 1 and 3 a command line.
        ASSERT_EQ(launch % 2 == 0 ? wk_launch_process_argv("quick", 1, argv, kTeam)
                                  : wk_launch_process("quick", "x", kTeam),
                  0);
    }
    ASSERT_TRUE(test::eventually(
        [] { return std::distance(fs::directory_iterator("ran"), fs::directory_iterator{}) == kLaunches; }));
    // The tools have run by now but may not have been reaped yet, hence the polling. The check
    // after it is stricter and rules out running children as well.
    EXPECT_TRUE(test::eventually([] { return zombieChildren() == 0; }));
    EXPECT_TRUE(hasNoChild());
}

TEST_F(Launch, ABareNameRunsTheVerifiedFileAndNotOneInPath) {
    // If the launch searched PATH, this file would run and leave "impostor" as the vector.
    test::writeScript("bin/tool", "echo impostor >vector");
    setenv("PATH", fs::absolute("bin").c_str(), 1);
    ASSERT_EQ(wk_launch_process("tool", "", kTeam), 0);
    EXPECT_THAT(vectorOfDetached(), ElementsAre("tool"));
}

TEST_F(Launch, NothingStartsWithoutAPathOrTheRightSignature) {
    EXPECT_EQ(wk_launch_process("", "x", kTeam), -8);
    EXPECT_EQ(wk_launch_process_argv(nullptr, 0, nullptr, kTeam), -8);
    // The forms that return a process id report failure as 0, the others as a negative code.
    EXPECT_EQ(wk_launch_process_cmdline_return_pid(nullptr, "x", kTeam), 0);
    EXPECT_EQ(wk_launch_process_argv("tool", 1, nullptr, kTeam), -1);
    EXPECT_EQ(wk_launch_process("tool", "", "Someone Else"), -1);
    EXPECT_EQ(wk_launch_process("tool", "", nullptr), -1);
    // Replaces the content after signing, so the signature no longer fits the file.
    test::writeScript("tool", "echo changed");
    EXPECT_EQ(wk_launch_process_return_pid("tool", 0, nullptr, kTeam, 1), 0);
    EXPECT_TRUE(hasNoChild());
}

TEST_F(Launch, AFailedExecIsAFailedStartThatRunsNothingOfTheHost) {
    // A child that called exit after the failed exec would run this handler, copied from the host
    // by fork, and leave the file. In the host itself it runs only at the end, after the checks.
    atexit([] { test::writeFile("exit-handler", ""); });
    // Without any execute bit the exec fails even for root, while the file stays readable and its
    // content still matches the signature.
    std::filesystem::permissions("tool", std::filesystem::perms::owner_read);
    const test::LogCapture log;
    EXPECT_EQ(wk_launch_process("tool", "", kTeam), -1);
    EXPECT_TRUE(hasNoChild());
    EXPECT_FALSE(std::filesystem::exists("exit-handler"));
    EXPECT_EQ(log.records().back(), "error wk_launch_process_return_pid: error forking process.");
}

TEST_F(Launch, MoreArgumentsThanTheVectorHoldsAreRefused) {
    std::string line;
    for (int i = 0; i < 253; ++i) {
        line += "x ";
    }
    ASSERT_EQ(wk_launch_process("tool", line.c_str(), kTeam), 0);
    // The 253 arguments and the tool's own name make 254 entries. One argument more is refused
    // outright, not dropped, and so is twice as many.
    EXPECT_THAT(vectorOfDetached(), SizeIs(254));
    EXPECT_EQ(wk_launch_process("tool", (line + "x").c_str(), kTeam), -1);
    EXPECT_EQ(wk_launch_process("tool", (line + line).c_str(), kTeam), -1);
    EXPECT_TRUE(hasNoChild());
}

} // namespace

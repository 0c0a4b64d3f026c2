/*
 * Checks how processes are found, signalled and waited for, and how the default browser is opened.
 * The tests start real programs, mostly copies of sleep under chosen names, and compare what the
 * wk functions say with what is known about these children. A child that has ended remains a
 * zombie until waitFor collects it, and several expectations depend on which side of that step
 * they stand. The browser tests put a script of their own in place of xdg-open and read back the
 * arguments that it got.
 */
#include "wk_process.h"

#include "LogCapture.h"
#include "ProcessList.h"
#include "Sandbox.h"
#include "Spawn.h"

#include <sys/prctl.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test::eventually;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The sandbox ends whatever a test leaves running.
using Process = test::Sandboxed;

// It reads like the start of a zombie's line in /proc.
constexpr char kLongName[] = "a) Z 1 (b with a long name";
// The first 15 characters of the long name, which is all that the Linux kernel keeps of a process
// name.
constexpr char kShortName[] = "a) Z 1 (b with ";

/// Starts a program that runs until it is signalled, from a file of the given name.
uint32_t startSleeper(const std::string& name) {
    // Skipping an existing file lets a test start several processes from the same name.
    fs::copy_file("/bin/sleep", name, fs::copy_options::skip_existing);
    const char* argv[] = {name.c_str(), "100", nullptr};
    const pid_t child = platform::Spawner().start(argv);
    // The kernel names a process a moment after it lets the parent go on.
    const std::string nameFile = "/proc/" + std::to_string(child) + "/comm";
    // Compares with the cut name, since longer ones never appear whole in this file. Returning
    // earlier would let a search by name miss the child.
    EXPECT_TRUE(eventually([&] { return test::readFile(nameFile) == name.substr(0, 15) + "\n"; }));
    return child;
}

uint32_t startShell(const char* commands) {
    const char* argv[] = {"/bin/sh", "-c", commands, nullptr};
    return platform::Spawner().start(argv);
}

// Also reaps the child, so its id is free afterwards. The code is the exit status, or the number
// of the signal that ended it.
int waitFor(uint32_t pid) {
    int code = -1;
    EXPECT_EQ(wk_wait_for_process(pid, &code), 0);
    return code;
}

std::vector<uint32_t> pidsOf(wk_list* list) {
    // A search by name that finds nothing still gives a list, only an empty one, so null is an
    // error here.
    EXPECT_TRUE(list);
    std::vector<uint32_t> pids;
    for (const wk_process_info& process : ProcessList{list}) {
        pids.push_back(process.pid);
    }
    return pids;
}

TEST_F(Process, AChildIsFoundByItsLongNameAndPathUntilItIsAZombie) {
    const uint32_t child = startSleeper(kLongName);
    const std::string path = fs::absolute(kLongName);

    // Both the file name and the full path lead to the process, although the kernel's own name for
    // it is cut short.
    for (const char* name : {kLongName, path.c_str()}) {
        wk_process_info found{};
        ASSERT_EQ(wk_find_process_by_name(name, &found), 0) << name;
        EXPECT_EQ(found.pid, child);
        EXPECT_STREQ(found.name, kLongName);
        EXPECT_EQ(found.path, path);
    }
    // The cut name does not count as running while the path shows the full one. The list functions
    // are different: they compare with the kernel's name, so there the short name matches and the
    // long one does not.
    EXPECT_EQ(wk_is_process_running(kShortName), -1);
    EXPECT_THAT(pidsOf(wk_get_processes_by_name(kShortName)), ElementsAre(child));
    EXPECT_THAT(pidsOf(wk_get_processes_by_name(kLongName)), IsEmpty());
    EXPECT_EQ(wk_is_pid_running(child), 0);
    EXPECT_EQ(wk_is_process_zombie(child), -1);
    EXPECT_EQ(wk_get_parent_pid(child), getpid());
    EXPECT_EQ(wk_is_child_process(child), 0);
    // Without any zombie the result is null and not an empty list.
    EXPECT_EQ(wk_get_zombie_process_list(), nullptr);

    // Linux marks the path of a running program whose file is gone with " (deleted)", and the
    // search must see past that.
    fs::remove(path);
    EXPECT_EQ(wk_is_process_running(path.c_str()), 0) << "after an upgrade has removed its file";

    ASSERT_EQ(wk_terminate_process(child), 0);
    // The child has ended but has not been waited for. It no longer counts as running, yet its id
    // still exists until waitFor below.
    ASSERT_TRUE(eventually([&] { return wk_is_process_zombie(child) == 0; }));
    EXPECT_EQ(wk_is_process_running(kLongName), -1);
    EXPECT_EQ(wk_is_process_running(kShortName), -1);
    EXPECT_EQ(wk_is_pid_running(child), -4);
    EXPECT_EQ(wk_process_exists(child), 0);
    EXPECT_THAT(pidsOf(wk_get_zombie_process_list()), ElementsAre(child));

    EXPECT_EQ(waitFor(child), SIGTERM);
    EXPECT_EQ(wk_is_pid_running(child), -4);
    EXPECT_EQ(wk_process_exists(child), -1);
    // The value is -1 seen as an unsigned 32-bit number.
    EXPECT_EQ(wk_get_parent_pid(child), 0xFFFFFFFF);
    EXPECT_EQ(wk_is_child_process(child), -1);
}

TEST_F(Process, OneWhosePathIsHiddenIsFoundByItsShortName) {
    // This hides the path as that of another user's process is hidden.
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_DUMPABLE, 0);
        // Has 14 characters, so the kernel keeps it whole.
        prctl(PR_SET_NAME, "obc_vexaagentd");
        pause();
        // Should the pause end, the copy of the test must not return into the test framework and
        // run the rest a second time.
        _exit(0);
    }
    uint32_t found = 0;
    // The child sets its name some time after fork has returned here, so the first searches may
    // come too early.
    ASSERT_TRUE(eventually([&] { return wk_get_pid_by_name("obc_vexaagentd", &found) == 0; }));
    EXPECT_EQ(found, child);
    EXPECT_EQ(wk_is_process_running(""), -1);

    const test::LogCapture log;
    char path[64];
    EXPECT_EQ(wk_get_process_full_path(found, path, sizeof path), -1);
    EXPECT_THAT(log.records(), Contains("error wk_get_process_full_path: Cannot find path delimiter in full path"));
}

TEST_F(Process, KnowsItself) {
    const std::string ownPath = fs::read_symlink("/proc/self/exe");
    char text[4096];
    ASSERT_EQ(wk_get_process_full_path(wk_get_pid(), text, sizeof text), 0);
    EXPECT_EQ(text, ownPath);
    EXPECT_EQ(wk_is_current_process_path_match(ownPath.c_str()), 0);
    EXPECT_EQ(wk_is_current_process_path_match("/bin/sh"), -1);

    prctl(PR_SET_NAME, "Host");
    // Three bytes hold two characters and the terminator; the name is cut and the call still
    // succeeds.
    ASSERT_EQ(wk_get_process_name(wk_get_pid(), text, 3), 0);
    EXPECT_STREQ(text, "Ho");
    // Case does not matter, but the length does: a mere beginning of the name is no match.
    EXPECT_EQ(wk_is_name_of_this_process("hOST"), 0);
    EXPECT_EQ(wk_is_name_of_this_process("Hos"), -1);
    EXPECT_EQ(wk_is_name_of_this_process(nullptr), -1);
    EXPECT_EQ(wk_get_parent_pid(wk_get_pid()), wk_get_ppid());

    // Linux gives threads ids from the same range as processes, so the id of a second thread looks
    // valid but must not count.
    std::thread([] { EXPECT_EQ(wk_is_pid_running(gettid()), -4) << "a thread is no process"; }).join();
}

TEST_F(Process, SignalsByNameReachEveryProcessOfThatNameAlone) {
    const uint32_t first = startSleeper("twin");
    const uint32_t second = startSleeper("twin");
    const uint32_t other = startSleeper("twins");
    // The process started last comes first, and "twins" is not taken for "twin".
    EXPECT_THAT(pidsOf(wk_get_processes_by_name("twin")), ElementsAre(second, first));

    EXPECT_EQ(wk_kill_processes_by_name("twin"), 0);
    EXPECT_EQ(waitFor(first), SIGKILL);
    EXPECT_EQ(waitFor(second), SIGKILL);
    EXPECT_EQ(wk_terminate_processes_by_name("twins"), 0);
    EXPECT_EQ(waitFor(other), SIGTERM);
}

TEST_F(Process, ATreeIsKilledThroughItsLeader) {
    const uint32_t loner = startSleeper("loner");
    const uint32_t bystander = startSleeper("bystander");
    // This process leads no group of its own, so it is killed alone; the bystander is checked at
    // the end.
    EXPECT_EQ(wk_force_kill_process_tree(loner), 0);
    EXPECT_EQ(waitFor(loner), SIGKILL);
    // The process has been reaped, so there is nothing left to signal, and that counts as failure.
    EXPECT_EQ(wk_force_kill_process_tree(loner), -1);
    EXPECT_EQ(wk_force_kill_process_by_pid(loner), -1);

    fs::rename("loner", "member");
    // Through exec, setsid and the inner shell keep the process id that startShell returned. That
    // process becomes the leader of a new group, and member, started by it, belongs to the group.
    const uint32_t leader = startShell("exec setsid sh -c './member 100 & wait'");
    ASSERT_TRUE(eventually([] { return wk_is_process_running("member") == 0; }));
    EXPECT_EQ(wk_force_kill_process_tree(leader), 0);
    EXPECT_EQ(waitFor(leader), SIGKILL);
    // The member is not a child of this test and cannot be waited for, so the test polls until it
    // has gone.
    EXPECT_TRUE(eventually([] { return wk_is_process_running("member") == -1; }));

    EXPECT_EQ(wk_is_pid_running(bystander), 0);
    EXPECT_EQ(wk_force_kill_process_by_pid(bystander), 0);
    EXPECT_EQ(waitFor(bystander), SIGKILL);
}

TEST_F(Process, IdsThatMeanAGroupOrEveryoneAreRefused) {
    // Should a signal get through after all, it stays in the sandbox.
    ASSERT_EQ(setsid(), getpid());
    const uint32_t bystander = startSleeper("bystander");
    // Ends at once and waits to be collected. A wait that took one of the ids below for "any
    // child" would use up its exit code, and the last check would fail.
    const uint32_t ended = startShell("exit 3");
    // Seen as signed numbers, these are 0, -1, the lowest value and the negated own id. To kill
    // and waitpid, 0 means the caller's group, -1 everyone or any child, and other negative
    // numbers a group.
    for (const uint32_t pid : {0U, 0xFFFFFFFFU, 0x80000000U, -wk_get_pid()}) {
        SCOPED_TRACE(pid);
        int code = 0;
        EXPECT_EQ(wk_process_exists(pid), -1);
        EXPECT_EQ(wk_kill_process(pid), -1);
        EXPECT_EQ(wk_terminate_process(pid), -1);
        EXPECT_EQ(wk_force_kill_process_tree(pid), -1);
        EXPECT_EQ(wk_force_kill_process_by_pid(pid), -1);
        EXPECT_EQ(wk_wait_for_process(pid, &code), -3);
        EXPECT_EQ(wk_try_get_process_exit_code(pid, &code, 1, 0), -1);
    }
    // Process 1 is refused as well, though it is a proper id.
    EXPECT_EQ(wk_force_kill_process_tree(1), -1);
    EXPECT_EQ(wk_is_pid_running(bystander), 0);
    EXPECT_EQ(waitFor(ended), 3);
}

TEST_F(Process, PollingForAnExitCodeGivesUpAfterItsAttempts) {
    const uint32_t child = startSleeper("sleeper");
    const std::string id = std::to_string(child);
    test::LogCapture log;
    int code = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(wk_try_get_process_exit_code(child, &code, 2, 20), -1);
    // Two attempts have one pause of 20 milliseconds between them.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_THAT(
        log.take(),
        ElementsAre("debug wk_try_get_process_exit_code: Attempt(1) to collect exitcode of process(id:" + id + ").",
                    "debug wk_try_get_process_exit_code: Attempt(2) to collect exitcode of process(id:" + id + ")."));

    ASSERT_EQ(wk_kill_process(child), 0);
    // The child may take a moment to die, so many short attempts are allowed; the loop ends with
    // the first one that gets the code.
    EXPECT_EQ(wk_try_get_process_exit_code(child, &code, 10'000, 1), 0);
    EXPECT_EQ(code, SIGKILL);

    log.take();
    // The code was collected above, so the process is unknown now. Polling takes that for an end
    // with code 0 and only warns, while wk_wait_for_process fails with -3.
    EXPECT_EQ(wk_try_get_process_exit_code(child, &code, 1, 0), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(wk_wait_for_process(child, &code), -3);
    EXPECT_THAT(log.take(),
                ElementsAre("warn wk_try_get_process_exit_code:  Process with pid " + id + " doesn't exist.",
                            "error wk_wait_for_process: waitpid failed, pid=" + id));
}

class Browser : public test::Sandboxed {
protected:
    void prepare() override {
        // The script sets its own PATH because the one set below leads to neither mv nor sleep.
        // The arguments are moved into place when complete, and sleep then keeps the process alive
        // for inspection.
        test::writeScript("bin/xdg-open", R"sh(PATH=/usr/bin:/bin
            printf '%s\n' "$@" >arguments.new; mv arguments.new arguments; exec sleep 100)sh");
        // The first folder does not exist, so the search has to go on to the second.
        setenv("PATH", ("/nowhere:" + fs::absolute("bin").string()).c_str(), 1);
    }

    static int open(const std::string& url) { return wk_launch_default_browser(url.c_str(), url.size()); }

    static std::vector<std::string> takeArguments() {
        EXPECT_TRUE(eventually([] { return fs::exists("arguments"); }));
        const std::string arguments = test::readFile("arguments");
        // Removed so that the next call waits for the arguments of its own launch.
        fs::remove("arguments");
        return test::lines(arguments);
    }

    test::LogCapture log;
};

TEST_F(Browser, GetsTheUrlAsOneArgumentAndNothingOfTheHost) {
    // A descriptor from dup stays open across exec, so the browser would inherit it unless the
    // launch prevents that.
    const UniqueFd inheritable{dup(STDOUT_FILENO)};
    // Full of characters that mean something to a shell; passed through one, the address would be
    // split or changed.
    const std::string url = "https://example.com/a;b&c$(id)'*'?d=$HOME#!";
    ASSERT_EQ(open(url), 0);
    EXPECT_THAT(takeArguments(), ElementsAre(url));
    EXPECT_THAT(log.records(), IsEmpty());
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child, living or dead";

    uint32_t opener = 0;
    // The script has replaced itself with sleep, so that is the name under which the opener is
    // found.
    ASSERT_TRUE(eventually([&] { return wk_get_pid_by_name("sleep", &opener) == 0; }));
    const std::string hostOutput = fs::read_symlink("/proc/self/fd/1");
    for (const auto& descriptor : fs::directory_iterator("/proc/" + std::to_string(opener) + "/fd")) {
        // A descriptor can close between the listing and the reading of its link. The error is
        // then swallowed, and the empty path differs from the host's output.
        std::error_code justClosed;
        EXPECT_NE(fs::read_symlink(descriptor, justClosed), hostOutput) << descriptor;
    }
}

TEST_F(Browser, OtherSchemesBecomeHttpAndLongUrlsAreCut) {
    ASSERT_EQ(open("file:///etc/passwd"), 0);
    EXPECT_THAT(takeArguments(), ElementsAre("http://file:///etc/passwd"));
    EXPECT_THAT(log.take(), ElementsAre("warn wk_launch_default_browser: url is not complete"));

    // The 7 characters of the scheme and 2076 more make 2083, the longest address that is passed
    // on whole. One character more is cut off with a warning, and the browser still opens.
    const std::string longest = "http://" + std::string(2076, 'x');
    ASSERT_EQ(open(longest), 0);
    EXPECT_THAT(takeArguments(), ElementsAre(longest));
    EXPECT_THAT(log.take(), IsEmpty());

    ASSERT_EQ(open(longest + "y"), 0);
    EXPECT_THAT(takeArguments(), ElementsAre(longest));
    EXPECT_THAT(log.take(), ElementsAre("warn wk_launch_default_browser: did not copy all of URL"));
}

TEST_F(Browser, EachFailureIsReported) {
    EXPECT_EQ(wk_launch_default_browser(nullptr, 0), -1);
    // Bytes outside ASCII are refused, and so is the blank in the next address; neither reaches a
    // browser.
    EXPECT_EQ(open("http://caf\xC3\xA9"), -1);
    EXPECT_EQ(open("http://two words"), -1);

    // Even in a host that leaves no exit status to collect.
    signal(SIGCHLD, SIG_IGN);
    // The file is found, but its interpreter does not exist, so the exec fails. This must be told
    // apart from the missing file below: -10810 here, -10814 there.
    test::writeFile("bin/xdg-open", "#!/no/interpreter\n");
    EXPECT_EQ(open("http://example.com"), -1);
    fs::remove("bin/xdg-open");
    EXPECT_EQ(open("http://example.com"), -1);

    EXPECT_THAT(log.records(), ElementsAre("error wk_launch_default_browser: CFStringCreateWithCString failed",
                                           "error wk_launch_default_browser: CFURLCreateWithString failed",
                                           "error wk_launch_default_browser: LSOpenURLsWithRole failed (-10810)",
                                           "error wk_launch_default_browser: LSGetApplicationForURL failed (-10814)"));
}

} // namespace

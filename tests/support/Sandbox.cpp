/*
 * Decides whether a test may run on this machine and gives tests helpers for files, shell commands
 * and child processes. The fixture's set-up goes on to `prepare` only when the environment marks
 * the sandbox; otherwise it fails or skips with a reason. Most helpers report trouble to
 * GoogleTest themselves. Work run by `childStatus` lives in a forked copy of the process, where a
 * recorded failure would never reach the parent, so there `requireInChild` and `allowFileSize`
 * speak through the exit status.
 */
#include "Sandbox.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

namespace test {

void Sandboxed::SetUp() {
    // The variable's presence decides, not its value: an empty one counts as set.
    if (getenv("VEXA_TEST_SANDBOX")) {
        prepare();
        return;
    }
    const char* given = getenv("VEXA_TEST_NO_SANDBOX_REASON");
    const std::string reason = std::string("No sandbox: ") + (given ? given : "run this test through CTest");
    // Skipping does not stop a test that has failed already, in its constructor.
    if (const char* ci = getenv("CI"); HasFailure() || (ci && ci == std::string_view("true"))) {
        FAIL() << reason;
    }
    GTEST_SKIP() << reason;
}

fs::path scratchFolder() {
    const char* folder = getenv("VEXA_TEST_SCRATCH");
    // Not ASSERT_TRUE, which returns without a value and so cannot stand in a function that has a
    // result. The test goes on with an empty path.
    EXPECT_TRUE(folder) << "no scratch folder outside the sandbox";
    return folder ? folder : "";
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it gets one try even with a limit of zero, and
    // one more after the last sleep. A condition that itself blocks is not cut short.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string readFile(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    // A bare name such as "made" has an empty parent path; made absolute first, it gives the
    // working directory.
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    // Flushed inside the check, since a full disk may show only when the buffer is written out,
    // and the stream's destructor would not report it.
    ASSERT_TRUE(file << bytes << std::flush) << "cannot write " << path;
}

void writeScript(const fs::path& path, std::string_view commands) {
    writeFile(path, "#!/bin/sh\n" + std::string(commands) + "\n");
    fs::permissions(path, fs::perms::owner_all);
}

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> result;
    std::istringstream stream{std::string(text)};
    // A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

std::string shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start: " << command;
        return {};
    }
    std::string output;
    char block[4096];
    while (const size_t count = fread(block, 1, sizeof block, pipe)) {
        output.append(block, count);
    }
    // Reached only once the pipe is drained, so the command is not cut off while it still writes.
    // The value is a wait status, 0 only for a normal exit with 0. Standard error is not part of
    // `output`.
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
    return output;
}

// For example, it's becomes 'it'\''s'. An empty text becomes '', which is still a word.
std::string shellWord(std::string_view text) {
    // Nothing is special between single quotes, so only a quote itself is closed, escaped and opened again.
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'') {
            word += R"('\'')";
        } else {
            word += c;
        }
    }
    return word + "'";
}

std::string fromHex(std::string_view digits) {
    std::string packed{digits};
    std::erase(packed, ' ');
    std::string bytes;
    for (size_t i = 0; i < packed.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(packed.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

size_t openDescriptors() {
    // The iterator's own descriptor is counted too, so compare two results of this function rather
    // than rely on one.
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

void logInAtConsole(int uid, const std::string& sessionClass) {
    writeFile("/run/systemd/seats/seat0", "ACTIVE=c1\nACTIVE_UID=" + std::to_string(uid) + "\n");
    writeFile("/run/systemd/sessions/c1", "CLASS=" + sessionClass + "\n");
}

void mountSmallDisk(const fs::path& folder, int kibibytes) {
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(kibibytes) + "k";
    ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()), 0) << strerror(errno);
}

int childStatus(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // A forked child inherits ignored signals, so both are reset here, before `work`.
        std::signal(SIGXFSZ, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        work();
        // Skips the destructors, exit handlers and buffered output that the child copied from the
        // parent.
        _exit(EXIT_SUCCESS);
    }
    int status = -1;
    if (!eventually([&] { return waitpid(child, &status, WNOHANG) == child; })) {
        kill(child, SIGKILL);
        // Collects the killed child, and leaves SIGKILL in `status`, which `describeStatus` words
        // as a missed deadline.
        EXPECT_EQ(waitpid(child, &status, 0), child);
    }
    return status;
}

std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGKILL ? "it ran past the deadline" : strsignal(WTERMSIG(status));
    }
    return "it exited with " + std::to_string(WEXITSTATUS(status));
}

void allowFileSize(rlim_t bytes) {
    rlimit limit{};
    requireInChild(getrlimit(RLIMIT_FSIZE, &limit) == 0);
    // Only the soft limit changes, and it may not exceed the hard one, or setrlimit would refuse
    // it.
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    requireInChild(setrlimit(RLIMIT_FSIZE, &limit) == 0);
}

void requireInChild(bool holds) {
    if (!holds) {
        _exit(EXIT_FAILURE);
    }
}

} // namespace test

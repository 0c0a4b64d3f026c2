// The fixture of tests that touch the machine, and the small tools that they share.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace test {

/// A test that runs only inside the sandbox (see the script `sandbox`), with a /tmp of its own, and starting in
/// `scratchFolder`. Its own files go there, by relative names; /tmp itself may show the checkout's top folder.
/// Outside it is skipped, or fails when CI is "true". A derived fixture does its own set-up in `prepare`: its
/// constructor, its members' and `TearDown` run outside the sandbox too, and must leave the fixed places alone.
class Sandboxed : public testing::Test {
protected:
    void SetUp() final;
    virtual void prepare() {}
};

/// The folder that a test starts in, as an absolute path: in /tmp, empty at the start, and holding nothing else
/// wherever the checkout lies. For a path that must be absolute, such as a script's or a folder in PATH.
std::filesystem::path scratchFolder();

/// How long a test waits for something that should happen at once.
constexpr std::chrono::seconds kDeadline{10};

/// Waits until `condition` holds. False when it did not in time.
[[nodiscard]] bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = kDeadline);

/// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
/// Creates or replaces the file, and the folders above it.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
/// Writes an executable shell script.
void writeScript(const std::filesystem::path& path, std::string_view commands);

/// The lines of `text`, without their line feeds.
std::vector<std::string> lines(std::string_view text);

/// The standard output of a shell command. The test fails unless the command succeeds.
std::string shell(const std::string& command);
/// `text` as one word of a shell command, whatever it holds: a path of the checkout may hold blanks, quotes and `$`.
std::string shellWord(std::string_view text);

/// The bytes that `digits` spells in hexadecimal; blanks between them are ignored.
std::string fromHex(std::string_view digits);

/// How many descriptors this process has open.
size_t openDescriptors();

/// Gives the user `uid` the active session at the console. The login screen is a session of the class "greeter".
void logInAtConsole(int uid, const std::string& sessionClass = "user");

/// Mounts an empty file system of `kibibytes` at `folder`, for a disk that fills up. Needs "AsRoot".
void mountSmallDisk(const std::filesystem::path& folder, int kibibytes);

/// Runs `work` in a child process with SIGXFSZ and SIGPIPE at their default action, which kills the process, as a host
/// may leave them. The child's wait status: 0 when `work` returns. A child that has not ended by the deadline is
/// killed, so that a call that hangs fails the test rather than stall it.
int childStatus(const std::function<void()>& work);
/// How a child of `childStatus` ended, for a failure message.
std::string describeStatus(int status);
/// Lets this process make files of at most `bytes`. A write that crosses that size comes up short, as on a full disk;
/// one that starts at it raises SIGXFSZ. For a child of `childStatus`, which it ends on failure.
void allowFileSize(rlim_t bytes);
/// Ends a child of `childStatus` with a failure unless `holds`.
void requireInChild(bool holds);

} // namespace test

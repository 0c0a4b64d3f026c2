#include "wk_service.h"

#include "LogCapture.h"
#include "Sandbox.h"
#include "SigningAuthority.h"

#include <sys/wait.h>

namespace {

using testing::Contains;
using testing::Each;
using testing::IsSupersetOf;

class Launchctl : public test::Sandboxed {
protected:
    static void install(const std::string& commands) {
        test::writeScript("/bin/launchctl", "echo \"$*\" >arguments\n" + commands);
        sign();
    }

    static void sign() {
        test::trustedAuthority("Apple Code Signing Certification Authority").issue().sign("/bin/launchctl");
    }

    /// "pid/status", or "none".
    static std::string query(const char* label, uint32_t uid = 0xFFFFFFFF) {
        char status[8] = "";
        char pid[8] = "";
        const size_t descriptors = test::openDescriptors();
        const int result = wk_check_agent_status(label, uid, status, sizeof status, pid, sizeof pid);
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
        EXPECT_EQ(test::openDescriptors(), descriptors);
        return result == 0 ? std::string(pid) + "/" + status : "none";
    }

    test::LogCapture log;
};

TEST_F(Launchctl, GivesTheColumnsOfExactlyThatJob) {
    install(R"(printf 'PID\tStatus\tLabel\n'
        printf '1\t0\tcom.example.agent\n'
        printf '2\tagent\n\n'
        printf '3\t0\tother agent\n'
        printf '  412\t-9\tagent \r\n'
        printf -- '-\t78\tlast')");
    EXPECT_EQ(query("agent"), "412/-9");
    EXPECT_EQ(test::readFile("arguments"), "list\n");
    EXPECT_THAT(log.records(),
                IsSupersetOf({"warn wk_check_agent_status: Line does not have three columns.",
                              "debug wk_check_agent_status: picked a wrong line, daemon name mismatch"}));
    EXPECT_THAT(log.places(), Each(test::LiesInItsFunction()));

    EXPECT_EQ(query("last", 501), "-/78");
    EXPECT_EQ(test::readFile("arguments"), "asuser 501 /bin/launchctl list\n");
    EXPECT_EQ(query("example.agent"), "none");
    EXPECT_EQ(query(nullptr), "none");
    EXPECT_EQ(wk_check_agent_status("last", 0, nullptr, 8, nullptr, 8), 0);
}

TEST_F(Launchctl, IsNotAwaitedOnceTheJobIsSeen) {
    install("echo 7 0 agent; exec sleep 1000");
    EXPECT_EQ(query("agent"), "7/0");
}

TEST_F(Launchctl, MustBeSignedAndRunnable) {
    test::writeScript("/bin/launchctl", "echo 7 0 agent");
    test::Identity({.commonName = "Apple Code Signing Certification Authority"}).sign("/bin/launchctl");
    EXPECT_EQ(query("agent"), "none");
    EXPECT_THAT(log.take(), Contains("error wk_check_agent_status: signature verification for /bin/launchctl failed"));

    sign();
    std::filesystem::permissions("/bin/launchctl", std::filesystem::perms::owner_read);
    EXPECT_EQ(query("agent"), "none");
    EXPECT_THAT(log.take(), Contains("error opencmd: Failed at execvp with the error 13 "));
}

} // namespace

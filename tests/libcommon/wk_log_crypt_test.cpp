#include "wk_log.h"

#include "DatagramSink.h"
#include "LogCapture.h"
#include "Sandbox.h"
#include "wk_path.h"

#include <atomic>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using Texts = std::vector<std::string>;

constexpr uint32_t kEncrypted = WK_LEVEL_ALL | WK_LEVEL_ENCRYPT;
constexpr char kPrivateKey[] = VEXA_BUILD_DIR "/log-key.pem";

void confide(const std::string& text) {
    WK_LOG_SENSITIVE(WK_LEVEL_INFO, "%s", text.c_str());
}

/// What the documented recipe makes of `log`.
Texts deciphered(const std::string& log) {
    test::writeFile("input", log);
    Texts lines = test::lines(
        test::shell("'" VEXA_SOURCE_DIR "/docs/read-encrypted-log.sh' '" + std::string(kPrivateKey) + "' <input"));
    std::ranges::transform(lines, lines.begin(), test::logRecord);
    return lines;
}

class EncryptedLog : public test::Sandboxed {
protected:
    void prepare() override {
        if (!std::filesystem::exists(kPrivateKey)) {
            GTEST_SKIP() << "This build has a log key whose private half we do not have.";
        }
    }
    void TearDown() override { wk_log_free(); }
};

TEST_F(EncryptedLog, IsReadBackAcrossAChangeOfKeyAndARotation) {
    ASSERT_EQ(wk_log_configure(0, kEncrypted, 0, "log", nullptr, "app"), 0);
    confide("first secret");
    WK_LOG_INFO("ordinary");
    ASSERT_EQ(wk_log_set_file_mask(kEncrypted), 0);
    ASSERT_EQ(wk_log_set_max_file_size(10), 0) << "less than a key line";
    confide("second secret");
    confide(std::string(3900, 's'));

    const auto keyLine = MatchesRegex(R"(<log version="1" keyIV="[A-Za-z0-9+/]{683}="/>)");
    const auto cipherLine = MatchesRegex(R"(\^[A-Za-z0-9+/]+=*)");
    EXPECT_THAT(test::lines(test::readFile("log.2")), ElementsAre(keyLine, "^", cipherLine, keyLine, "^", cipherLine));
    EXPECT_THAT(test::lines(test::readFile("log")), ElementsAre(keyLine, "^"));
    EXPECT_THAT(deciphered(test::readFile("log.2")),
                ElementsAre("info confide: first secret", "info confide: second secret"));
    EXPECT_THAT(deciphered(test::readFile("log.1")), ElementsAre("info confide: " + std::string(3900, 's')));
}

TEST_F(EncryptedLog, NoLineLandsBehindTheWrongKey) {
    constexpr size_t kLines = 40;
    ASSERT_EQ(wk_log_configure(0, kEncrypted, 0, "log", nullptr, "app"), 0);
    std::atomic<size_t> written = 0;
    std::jthread writer{[&] {
        for (; written < kLines; ++written) {
            confide("secret");
            std::this_thread::yield();
        }
    }};
    for (size_t change = 0; change < kLines && written < kLines; ++change) {
        wk_log_set_file_mask(kEncrypted);
    }
    writer.join();
    EXPECT_EQ(deciphered(test::readFile("log")), Texts(kLines, "info confide: secret"));
}

TEST_F(EncryptedLog, TheOtherSinksUseTheKeyOfTheFile) {
    static Texts called;
    test::DatagramSink syslog{"/dev/log"};
    const auto callback = [](uint32_t, const char* text) { called.emplace_back(text); };
    ASSERT_EQ(wk_log_configure(kEncrypted, 0, kEncrypted, "log", callback, "app"), 0);
    confide("before there is a key");
    EXPECT_THAT(syslog.received(), IsEmpty());

    ASSERT_EQ(wk_log_set_file_mask(WK_LEVEL_ERROR | WK_LEVEL_ENCRYPT), 0);
    confide("secret");
    ASSERT_EQ(syslog.received().size(), 1U);
    ASSERT_EQ(called.size(), 1U);
    const std::string record = syslog.received()[0];
    EXPECT_THAT(deciphered(test::readFile("log") + record.substr(record.find('^')) + "\n" + called[0] + "\n"),
                ElementsAre("info confide: secret", "secret"));
}

TEST_F(EncryptedLog, TheEndpointSurveyApplicationLogsSensitiveRecordsPlainly) {
    ASSERT_EQ(wk_path_init("wardkeep", WK_PATH_LOCATION_HOME), 0);
    const test::LogCapture log;
    confide("no secret here");
    EXPECT_THAT(log.records(), ElementsAre("info confide: no secret here"));
}

} // namespace

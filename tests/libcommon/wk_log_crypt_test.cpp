/*
 * Checks that sensitive log records are enciphered and can be read back, whatever happens to the
 * key, the file or the sinks. An encrypted log file starts with a key line and a lone "^",
 * followed by one "^" line in Base64 per record; a new key adds another such pair. Tests configure
 * the logger, write through confide and then decipher the result, either with the documented
 * script and the private key or directly with the line key taken from the logger. The logger's
 * state is shared by the whole process, so the fixture frees it after each test.
 */
#include "wk_log.h"

#include "DatagramSink.h"
#include "LogCapture.h"
#include "Sandbox.h"
#include "wk_code.h"
#include "wk_crypt.h"
#include "wk_path.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using Texts = std::vector<std::string>;

constexpr uint32_t kEncrypted = WK_LEVEL_ALL | WK_LEVEL_ENCRYPT;
constexpr char kPrivateKey[] = VEXA_BUILD_DIR "/log-key.pem";

// The function's name becomes part of the record, which is why expected records read "info
// confide: ...".
void confide(const std::string& text) {
    WK_LOG_SENSITIVE(WK_LEVEL_INFO, "%s", text.c_str());
}

/// What the documented recipe makes of `log`.
Texts deciphered(const std::string& log) {
    test::writeFile("input", log);
    Texts lines = test::lines(test::shell(test::shellWord(VEXA_SOURCE_DIR "/docs/read-encrypted-log.sh") + " " +
                                          test::shellWord(kPrivateKey) + " <input"));
    std::ranges::transform(lines, lines.begin(), test::logRecord);
    return lines;
}

using LineKey = std::array<uint8_t, WK_LOG_LINE_KEY_SIZE>;

LineKey currentKey() {
    LineKey key{};
    EXPECT_EQ(wk_log_get_line_key(key.data(), key.size()), 0);
    return key;
}

/// For more lines than the recipe, which starts a process for each, can take. Empty for the wrong key.
std::string decipheredWith(const LineKey& key, const std::string& line) {
    std::vector<uint8_t> enciphered(line.size());
    std::vector<uint8_t> plain(line.size());
    uint32_t count = 0;
    int length = 0;
    // Skips the leading "^". The line key is a 32-byte AES key followed by a 16-byte IV, and
    // decryption runs only if decoding has succeeded and set count.
    const bool done = wk_code_decode_buffer_oneshot(WK_CODE_BASE64, &line[1], static_cast<uint32_t>(line.size() - 1),
                                                    enciphered.data(), &count) == 0 &&
                      wk_crypt_decrypt_buffer_oneshot(WK_CRYPT_AES_256_CBC, key.data(), 32, &key[32], 16,
                                                      enciphered.data(), count, plain.data(), &length) == 0;
    return done ? std::string(plain.begin(), plain.begin() + length) : "";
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
    // Setting the mask again, even to the same value, makes a new key and writes its key line into
    // the same file.
    ASSERT_EQ(wk_log_set_file_mask(kEncrypted), 0);
    ASSERT_EQ(wk_log_set_max_file_size(10), 0) << "less than a key line";
    // The file rotates after a record leaves it over the limit. This record joins the first in
    // what ends up as log.2, the long one goes to log.1, and the new log holds only its key line
    // and "^". The key line alone exceeds 10 bytes but must not cause another rotation.
    confide("second secret");
    confide(std::string(3900, 's'));

    // The 683 characters and one "=" make 684, which decode to 512 bytes.
    const auto keyLine = MatchesRegex(R"(<log version="1" keyIV="[A-Za-z0-9+/]{683}="/>)");
    const auto cipherLine = MatchesRegex(R"(\^[A-Za-z0-9+/]+=*)");
    // One cipher line per key also shows that the ordinary record left no line at all.
    EXPECT_THAT(test::lines(test::readFile("log.2")), ElementsAre(keyLine, "^", cipherLine, keyLine, "^", cipherLine));
    EXPECT_THAT(test::lines(test::readFile("log")), ElementsAre(keyLine, "^"));
    EXPECT_THAT(deciphered(test::readFile("log.2")),
                ElementsAre("info confide: first secret", "info confide: second secret"));
    EXPECT_THAT(deciphered(test::readFile("log.1")), ElementsAre("info confide: " + std::string(3900, 's')));
}

TEST_F(EncryptedLog, ALineOrKeyLineThatTheFileTakesOnlyInPartIsTakenOutAgainWithoutKillingTheHost) {
    ASSERT_EQ(wk_log_configure(0, kEncrypted, 0, "log", nullptr, "app"), 0);
    confide("first");
    const uintmax_t whole = std::filesystem::file_size("log");
    // Exceeding the size limit raises SIGXFSZ, so a child takes the risk and keeps the limit to
    // itself.
    const int status = test::childStatus([&] {
        test::allowFileSize(whole + 100); // Less than either line.
        confide("second");
        test::requireInChild(std::filesystem::file_size("log") == whole);
        test::requireInChild(wk_log_set_file_mask(kEncrypted) == 0); // A new key, whose line does not fit.
        test::requireInChild(std::filesystem::file_size("log") == whole);
        // Lost as well, since the new key has no line in the file yet. That line has to be written
        // before "third", or "third" could not be read back.
        confide("again");
        test::allowFileSize(RLIM_INFINITY);
        confide("third");
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_THAT(deciphered(test::readFile("log")), ElementsAre("info confide: first", "info confide: third"));
}

TEST_F(EncryptedLog, NoLineLandsBehindTheWrongKey) {
    ASSERT_EQ(wk_log_configure(0, kEncrypted, 0, "log", nullptr, "app"), 0);
    // Keeps rotation from starting new files with key lines of their own, so that the nth key line
    // matches the nth entry in keys.
    ASSERT_EQ(wk_log_set_max_file_size(UINT32_MAX), 0);
    std::vector<LineKey> keys{currentKey()};
    std::atomic<size_t> written = 0;
    {
        // The thread is stopped and joined at the end of this block, so the file and the counter
        // are final before they are read.
        const std::jthread writer{[&](const std::stop_token& stop) {
            for (; !stop.stop_requested(); ++written) {
                confide("secret");
            }
        }};
        while (keys.size() < 40) {
            const size_t before = written;
            // Waits for a record to complete between two key changes, so that writing and changing
            // really overlap.
            ASSERT_TRUE(test::eventually([&] { return written > before; }));
            ASSERT_EQ(wk_log_set_file_mask(kEncrypted), 0);
            keys.push_back(currentKey());
        }
    }

    size_t keyLines = 0;
    size_t readable = 0;
    for (const std::string& line : test::lines(test::readFile("log"))) {
        if (line.starts_with("<log ")) {
            ++keyLines;
        } else if (line != "^") {
            // A record ahead of the first key line would make the index wrap around, and at()
            // would throw instead of picking a wrong key.
            readable += decipheredWith(keys.at(keyLines - 1), line).ends_with(" :: secret");
        }
    }
    EXPECT_EQ(keyLines, keys.size());
    EXPECT_EQ(readable, written);
}

TEST_F(EncryptedLog, TheOtherSinksUseTheKeyOfTheFile) {
    static Texts called;
    test::DatagramSink syslog{"/dev/log"};
    const auto callback = [](uint32_t, const char* text) { called.emplace_back(text); };
    // The masks are for syslog, the file and the callback, in that order. With the file's mask at
    // 0 there is no key, so the other two must drop the record rather than show it plainly.
    ASSERT_EQ(wk_log_configure(kEncrypted, 0, kEncrypted, "log", callback, "app"), 0);
    confide("before there is a key");
    EXPECT_THAT(syslog.received(), IsEmpty());

    // This creates the key and writes its line, but info records stay out of the file. Both copies
    // of the secret below therefore come from the other sinks.
    ASSERT_EQ(wk_log_set_file_mask(WK_LEVEL_ERROR | WK_LEVEL_ENCRYPT), 0);
    confide("secret");
    ASSERT_EQ(syslog.received().size(), 1U);
    ASSERT_EQ(called.size(), 1U);
    const std::string record = syslog.received()[0];
    // Puts the file's key line ahead of both records, cutting off what syslog has before the "^".
    // The callback gets the bare message, without level or function.
    EXPECT_THAT(deciphered(test::readFile("log") + record.substr(record.find('^')) + "\n" + called[0] + "\n"),
                ElementsAre("info confide: secret", "secret"));
}

TEST_F(EncryptedLog, TheEndpointSurveyApplicationLogsSensitiveRecordsPlainly) {
    ASSERT_EQ(wk_path_init("wardkeep", WK_PATH_LOCATION_HOME), 0);
    const test::LogCapture log;
    confide("no secret here");
    EXPECT_THAT(log.records(), ElementsAre("info confide: no secret here"));
}

TEST_F(EncryptedLog, AKeyThatTheCallerSetsIsUsedWithoutAKeyLine) {
    ASSERT_EQ(wk_log_configure(0, kEncrypted, 0, "log", nullptr, "app"), 0);
    uint8_t key[WK_LOG_LINE_KEY_SIZE];
    std::ranges::fill(key, 0x11);
    ASSERT_EQ(wk_log_set_line_key(key), 0);
    confide("secret");
    EXPECT_THAT(test::shell("sed -n '3s/^.//p' log | openssl enc -d -aes-256-cbc -a -A -K " + std::string(64, '1') +
                            " -iv " + std::string(32, '1')),
                testing::EndsWith(" :: secret"));
}

TEST_F(EncryptedLog, WithoutRandomBytesNothingIsWrittenAndThePlainSinksSayWhy) {
    test::writeFile("openssl.cnf",
                    "openssl_conf = init\n[init]\nrandom = random\n[random]\nrandom = NO-SUCH-GENERATOR\n");
    // OpenSSL reads its configuration when it initializes, so this has to come before the logger
    // asks for random bytes.
    setenv("OPENSSL_CONF", std::filesystem::absolute("openssl.cnf").c_str(), 1);
    test::DatagramSink syslog{"/dev/log"};
    ASSERT_EQ(wk_log_configure(WK_LEVEL_ERROR, kEncrypted, 0, "log", nullptr, "app"), 0);
    confide("secret");

    EXPECT_EQ(test::readFile("log"), "");
    Texts records = syslog.received();
    std::ranges::transform(records, records.begin(), test::logRecord);
    // Order is not checked and further error records are allowed.
    EXPECT_THAT(records, testing::IsSupersetOf(
                             {"error initialize_key: wk_random_buffer_oneshot failed. Key not initialized",
                              "error logKeyInfo: Key not initialized", "error open_logfile: Failed to log key info"}));
}

} // namespace

/*
 * Checks AES-256-CBC and RC4 encryption of buffers and files, against published vectors and the
 * openssl command. Buffers go through the one-shot calls or step by step through a handle, in the
 * order init, update, final. For files the tests also hold the wrapper to its promise about the
 * output: it is replaced only on success, keeps its permissions and leaves no draft beside it.
 * Failures are provoked with wrong keys, folders without write permission, a file size limit, a
 * full disk and an input too large for memory.
 */
#include "wk_crypt.h"

#include "Bytes.h"
#include "LogCapture.h"
#include "Owner.h"
#include "Sandbox.h"

#include <sys/resource.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using test::fromHex;
using test::readFile;
using test::writeFile;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

// NIST SP 800-38A, F.2.5
const std::string kKeyHex = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const std::string kIvHex = "000102030405060708090a0b0c0d0e0f";
const std::string kKey = fromHex(kKeyHex);
const std::string kIv = fromHex(kIvHex);
const std::string kPlain = fromHex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51");
const std::string kCipher = fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d");

constexpr char kFailed[] = "(failed)";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Encrypting and decrypting have the same signature, so the type of one serves for both.
std::string oneshot(decltype(&wk_crypt_encrypt_buffer_oneshot) operation, const std::string& in,
                    const std::string& key = kKey, const std::string& iv = kIv, int algorithm = WK_CRYPT_AES_256_CBC) {
    // Padding adds 1 to 16 bytes, so one block more than the input is enough: 32 bytes of plain
    // text become 48.
    std::string out(in.size() + WK_CRYPT_BLOCK_SIZE, '\0');
    int written = 0;
    const int result = operation(algorithm, bytes(key), length(key), bytes(iv), length(iv), bytes(in), length(in),
                                 bytes(out), &written);
    return result == 0 ? out.substr(0, written) : kFailed;
}

int encryptFile(const char* in, const char* out) {
    return wk_crypt_encrypt_file_oneshot(WK_CRYPT_AES_256_CBC, bytes(kKey), 32, bytes(kIv), 16, in, out);
}

using Cipher = test::Sandboxed;
using CipherAsRoot = test::Sandboxed;

// Two messages go through one handle, which shows that a new init starts afresh, without the
// chaining state or leftover bytes of the message before.
TEST_F(Cipher, MatchesThePublishedVectorMessageAfterMessage) {
    const Owner<wk_crypt_handle, wk_crypt_free> handle{wk_crypt_init(WK_CRYPT_AES_256_CBC)};
    std::string out(48, '\0');
    for (int message = 0; message < 2; ++message) {
        int counts[3] = {};
        ASSERT_EQ(wk_crypt_encrypt_init(handle.get(), bytes(kKey), 32, bytes(kIv), 16), 0);
        // Of 20 bytes one block of 16 comes out and 4 are held back. The next 12 complete the
        // second block, and final writes a third that is padding only.
        EXPECT_EQ(wk_crypt_encrypt_update(handle.get(), bytes(out), &counts[0], bytes(kPlain), 20), 0);
        EXPECT_EQ(wk_crypt_encrypt_update(handle.get(), bytes(out) + 16, &counts[1], bytes(kPlain) + 20, 12), 0);
        EXPECT_EQ(wk_crypt_encrypt_final(handle.get(), bytes(out) + 32, &counts[2]), 0);
        EXPECT_THAT(counts, ElementsAre(16, 16, 16));
        EXPECT_EQ(out.substr(0, 32), kCipher);
    }
    // The output now holds the vector's two blocks and the padding block, and the one-shot call
    // must give the same 48 bytes.
    EXPECT_EQ(oneshot(wk_crypt_encrypt_buffer_oneshot, kPlain), out);
    EXPECT_EQ(oneshot(wk_crypt_decrypt_buffer_oneshot, out), kPlain);
}

TEST_F(Cipher, RefusesWhatItCannotWorkWith) {
    test::LogCapture log;
    EXPECT_EQ(wk_crypt_init(2), nullptr);
    EXPECT_THAT(log.take(), ElementsAre("error wk_crypt_init_openssl: Unsupported algorithm",
                                        "error wk_crypt_init: initialization failed",
                                        "trace wk_crypt_free: de-initialization done"));

    EXPECT_EQ(oneshot(wk_crypt_encrypt_buffer_oneshot, ""), kFailed);
    EXPECT_THAT(log.take(), ElementsAre("error wk_crypt_encrypt_buffer_oneshot: invalid input"));

    // One byte less than the 32 of the key, then one less than the 16 of the IV.
    EXPECT_EQ(oneshot(wk_crypt_encrypt_buffer_oneshot, kPlain, kKey.substr(0, 31)), kFailed);
    EXPECT_EQ(oneshot(wk_crypt_decrypt_buffer_oneshot, kCipher, kKey, kIv.substr(0, 15)), kFailed);
    EXPECT_THAT(log.take(), IsSupersetOf({"error wk_crypt_encrypt_init: encrypting init failed",
                                          "error wk_crypt_decrypt_init: decrypting init failed"}));
    // An IV that is there, but of no length.
    EXPECT_EQ(oneshot(wk_crypt_encrypt_buffer_oneshot, kPlain, kKey, kIv.substr(0, 0)), kFailed);
    EXPECT_EQ(oneshot(wk_crypt_decrypt_buffer_oneshot, kCipher, kKey, kIv.substr(0, 0)), kFailed);
    EXPECT_THAT(log.take(), IsSupersetOf({"error wk_crypt_encrypt_init: encrypting init failed",
                                          "error wk_crypt_decrypt_init: decrypting init failed"}));

    // The vector ends without a padding block. Its last plain byte is 0x51, or 81, which cannot be
    // a padding length between 1 and 16, so the failure shows only in the final step.
    EXPECT_EQ(oneshot(wk_crypt_decrypt_buffer_oneshot, kCipher), kFailed) << "no padding at the end";
    EXPECT_THAT(log.take(), IsSupersetOf({"error wk_crypt_decrypt_final_openssl: EVP_DecryptFinal_ex failed",
                                          "error wk_crypt_decrypt_final: decrypting final failed",
                                          "error wk_crypt_decrypt_buffer_oneshot: wk_crypt_decrypt_final failed"}));

    const Owner<wk_crypt_handle, wk_crypt_free> handle{wk_crypt_init(WK_CRYPT_AES_256_CBC)};
    // Drops what wk_crypt_init logged, since the check below wants exactly the two records of the
    // update.
    log.take();
    int written = 0;
    // The handle exists, but wk_crypt_decrypt_init was not called on it.
    EXPECT_EQ(wk_crypt_decrypt_update(handle.get(), nullptr, &written, bytes(kCipher), 32), -1);
    EXPECT_THAT(log.take(), ElementsAre("error wk_crypt_decrypt_update: not initialized",
                                        "error wk_crypt_decrypt_update: decrypting update failed"));
}

TEST_F(Cipher, Rc4FailsUnlessTheProcessOffersIt) {
    // OpenSSL reads its configuration once per process, so the variable must be set before the
    // first call into the library. An empty configuration leaves only the default provider, which
    // has no RC4.
    setenv("OPENSSL_CONF", "/dev/null", 1);
    EXPECT_EQ(oneshot(wk_crypt_encrypt_buffer_oneshot, kPlain, kKey, "", WK_CRYPT_RC4), kFailed);
}

TEST_F(Cipher, Rc4MatchesThePublishedVector) {
    // RC4 is in the legacy provider. The default one must be named as well, because OpenSSL no
    // longer loads it by itself once another is activated.
    writeFile("openssl.cnf", "openssl_conf = init\n[init]\nproviders = list\n"
                             "[list]\ndefault = on\nlegacy = on\n[on]\nactivate = 1\n");
    setenv("OPENSSL_CONF", fs::absolute("openssl.cnf").c_str(), 1);
    // RFC 6229, the key of 128 bits
    EXPECT_EQ(oneshot(wk_crypt_encrypt_buffer_oneshot, std::string(9, '\0'),
                      fromHex("0102030405060708090a0b0c0d0e0f10"), "", WK_CRYPT_RC4),
              fromHex("9ac7cc9a609d1ef7b2"));
}

// The 8893 bytes of input are no multiple of 16, so the last block is filled with 3 bytes of
// padding to make 8896.
TEST_F(Cipher, FilesAgreeWithOpensslAlsoInPlace) {
    const std::string plain = test::shell("seq 2000 | tee plain");
    const std::string expected = test::shell("openssl enc -aes-256-cbc -K " + kKeyHex + " -iv " + kIvHex + " <plain");

    ASSERT_EQ(encryptFile("plain", "new"), 0);
    EXPECT_EQ(readFile("new"), expected);
    // A file that did not exist is readable and writable by its owner only, whatever the
    // permissions of the input.
    EXPECT_EQ(fs::status("new").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // With one name for input and output, the input must not be truncated before it has been read
    // to its end.
    ASSERT_EQ(encryptFile("plain", "plain"), 0);
    EXPECT_EQ(readFile("plain"), expected);
    ASSERT_EQ(wk_crypt_decrypt_file_oneshot(WK_CRYPT_AES_256_CBC, bytes(kKey), 32, bytes(kIv), 16, "plain", "plain"),
              0);
    EXPECT_EQ(readFile("plain"), plain);
}

TEST_F(Cipher, AFailedFileLeavesTheOutputAsItWas) {
    const std::string plain = test::shell("seq 2000 | tee plain");
    ASSERT_EQ(encryptFile("plain", "cipher"), 0);
    const std::string cipher = readFile("cipher");
    // The first byte of the key becomes 00. A wrong key shows only in the padding of the last
    // block, after everything before it has been decrypted, so this is the latest point at which a
    // file can fail. Garbage can end in valid padding by chance, but key, IV and data are fixed
    // here, so the outcome is the same in each run.
    const std::string wrongKey = fromHex("00" + kKeyHex.substr(2));
    const auto decrypt = [&](const std::string& key, const char* out) {
        return wk_crypt_decrypt_file_oneshot(WK_CRYPT_AES_256_CBC, bytes(key), 32, bytes(kIv), 16, "cipher", out);
    };
    writeFile("out", "precious");
    EXPECT_EQ(decrypt(wrongKey, "out"), -1);
    EXPECT_EQ(readFile("out"), "precious");
    EXPECT_EQ(decrypt(wrongKey, "new"), -1);
    EXPECT_FALSE(fs::exists("new"));
    // In place, a failure must not cost the caller the only copy of the cipher text.
    EXPECT_EQ(decrypt(wrongKey, "cipher"), -1);
    EXPECT_EQ(readFile("cipher"), cipher);
    EXPECT_EQ(test::shell("ls -A"), "cipher\nout\nplain\n") << "no draft is left";

    // A folder that takes no new file: the output is written into, still only on success.
    writeFile("fixed/out", "precious");
    // The folder can be listed and entered but takes no new entry, while the file in it stays
    // writable.
    fs::permissions("fixed", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(decrypt(wrongKey, "fixed/out"), -1);
    EXPECT_EQ(readFile("fixed/out"), "precious");
    EXPECT_EQ(decrypt(kKey, "fixed/out"), 0);
    EXPECT_EQ(readFile("fixed/out"), plain);
}

TEST_F(Cipher, AFileThatOutgrowsTheFileSizeLimitFailsWithoutKillingTheHost) {
    // The numbers make 108894 bytes, more than twice the limit set below.
    test::shell("seq 20000 >plain && echo precious >out");
    // In a child, so that the limit does not stay with the test process. Writing beyond it raises
    // SIGXFSZ, which by default ends the process.
    const int status = test::childStatus([] {
        test::allowFileSize(50'000);
        test::requireInChild(encryptFile("plain", "out") == -1);
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_EQ(readFile("out"), "precious\n");
    EXPECT_EQ(test::shell("ls -A"), "out\nplain\n") << "no draft is left";
}

TEST_F(Cipher, AFileStreamsThroughADraftInLittleMemory) {
    constexpr long kMebibytes = 64;
    test::shell("truncate -s " + std::to_string(kMebibytes) + "M big && echo old >out && chmod 640 out");
    // The peak of resident memory, in KiB on Linux. It never falls, so the difference between two
    // readings is what the call between them added to it.
    const auto peakKibibytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKibibytes();
    ASSERT_EQ(encryptFile("big", "out"), 0);
    // The bound is 16 MiB, a quarter of the file; holding the whole input or output in memory
    // would exceed it.
    EXPECT_LT(peakKibibytes() - before, kMebibytes * 1024 / 4);
    test::shell("openssl enc -aes-256-cbc -K " + kKeyHex + " -iv " + kIvHex + " <big | cmp - out");
    // The output that was there had mode 640 and keeps it, unlike a new file, which gets 600.
    EXPECT_EQ(fs::status("out").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(test::shell("ls -A"), "big\nout\n");
}

TEST_F(Cipher, WantOfMemoryIsAFailure) {
    if (kSanitized) {
        GTEST_SKIP() << "The sanitizers end the process where memory runs out.";
    }
    test::LogCapture log;
    // Held in memory, since its folder takes no draft, and larger than any address space.
    test::shell("truncate -s 4611686018427387904 huge && mkdir fixed && echo precious >fixed/out && chmod 500 fixed");
    // The file claims 2^62 bytes but is sparse and takes up next to no disk space.
    EXPECT_EQ(encryptFile("huge", "fixed/out"), -1);
    EXPECT_EQ(readFile("fixed/out"), "precious\n");
    EXPECT_THAT(log.records(), Contains("error wk_crypt_encrypt_file_oneshot: memory allocation failure"));
}

TEST_F(CipherAsRoot, AFailedOpenReadOrWriteIsAFailure) {
    test::LogCapture log;
    test::mountSmallDisk("small", 8);
    writeFile("plain", std::string(20'000, 'x'));
    // The four calls run in this order while the array is filled, before any result is checked.
    // /proc/self/mem can be opened, but reading at its start fails, since nothing is mapped at
    // address 0.
    const std::pair<int, std::string> outcomes[] = {
        {encryptFile("missing", "out"), "Unable to open input file"},
        {encryptFile("plain", "no/folder"), "Unable to open output file"},
        {encryptFile("/proc/self/mem", "out"), "Unable to read input file"},
        {encryptFile("plain", "small/out"), "Unable to write output file"},
    };
    for (const auto& [result, text] : outcomes) {
        EXPECT_EQ(result, -1) << text;
        // The log is read without being emptied, because it already holds the records of all four
        // calls.
        EXPECT_THAT(log.records(), Contains("error wk_crypt_encrypt_file_oneshot: " + text));
    }
    EXPECT_FALSE(fs::exists("out"));
    EXPECT_FALSE(fs::exists("small/out"));
    EXPECT_THAT(test::shell("ls -A small"), testing::IsEmpty()) << "no draft is left";
}

} // namespace

/*
 * Checks RSA encryption and signature verification against the openssl command line, so that
 * neither side of the wrapper is tested only against itself. Before the tests, a fresh 2048-bit
 * key pair is made: the private half stays in key.pem for openssl, the public half is held as PEM
 * text for the wrapper. What the wrapper encrypts openssl must decrypt, and what openssl signs the
 * wrapper must verify.
 */
#include "wk_acrypt_openssl.h"

#include "Bytes.h"
#include "LogCapture.h"
#include "Sandbox.h"

#include <openssl/err.h>

namespace {

using test::shell;
using testing::Contains;

class Rsa : public test::Sandboxed {
protected:
    void prepare() override { publicKey = shell("openssl genrsa 2048 | tee key.pem | openssl pkey -pubout"); }

    int encrypt(int padding, int room, const char* keyText) {
        // The buffer has exactly the room that is announced, and room is a copy, so a size written
        // back by one call does not reach the next.
        cipherText.assign(static_cast<size_t>(room), '\0');
        return wk_acrypt_encrypt_oneshot_openssl(6, bytes(secret), bytes(cipherText), &room, keyText, padding);
    }

    const std::string secret = "secret";
    std::string publicKey;
    std::string cipherText;
};

TEST_F(Rsa, OpensslDeciphersWhatWeEncipher) {
    // Without an output buffer the call returns -8 and reports the size needed: 256 bytes, the
    // 2048 bits of the key.
    int size = 0;
    EXPECT_EQ(wk_acrypt_encrypt_oneshot_openssl(6, bytes(secret), nullptr, &size, publicKey.c_str(), 3), -8);
    EXPECT_EQ(size, 256);

    for (const auto& [padding, mode] : {std::pair{1, "pkcs1"}, std::pair{3, "oaep"}}) {
        ASSERT_EQ(encrypt(padding, size, publicKey.c_str()), 0);
        test::writeFile("wrapped", cipherText);
        EXPECT_EQ(
            shell(std::string("openssl pkeyutl -decrypt -inkey key.pem -in wrapped -pkeyopt rsa_padding_mode:") + mode),
            secret);
    }
}

TEST_F(Rsa, FailuresAreLoggedAndLeaveNothingInTheHostsErrorQueue) {
    test::LogCapture log;
    const std::string prefix = "warn wk_acrypt_encrypt_oneshot_openssl: ";
    EXPECT_EQ(encrypt(WK_RSA_PADDING_OAEP, 255, publicKey.c_str()), -1);
    EXPECT_THAT(log.take(), Contains(prefix + "Failed to encrypt the data"));
    EXPECT_EQ(encrypt(7, 256, publicKey.c_str()), -1) << "without padding the input must fill the key";
    EXPECT_THAT(log.take(), Contains(prefix + "Failed to encrypt the data"));
    EXPECT_EQ(encrypt(WK_RSA_PADDING_OAEP, 256, "no key"), -1);
    EXPECT_THAT(log.take(), Contains(prefix + "Failed to create EVP_PKEY structure"));
    EXPECT_EQ(encrypt(WK_RSA_PADDING_OAEP, 256, nullptr), -1);
    EXPECT_THAT(log.take(), Contains(prefix + "Failed to create memory BIO"));
    // Peeking leaves the queue as it is; 0 means that none of the four failures above left an
    // entry behind.
    EXPECT_EQ(ERR_peek_error(), 0U);

    int room = 256;
    EXPECT_EQ(wk_acrypt_encrypt_oneshot_openssl(-1, bytes(secret), bytes(cipherText), &room, publicKey.c_str(), 3), -1);
    EXPECT_EQ(wk_acrypt_encrypt_oneshot_openssl(6, bytes(secret), nullptr, nullptr, publicKey.c_str(), 3), -1);
}

TEST_F(Rsa, VerifiesWhatOpensslSigns) {
    // The wrapper's digest numbers: 1 and 2 both stand for SHA-256, and 4 is refused below.
    const std::pair<int, std::string> digests[] = {{0, "sha1"}, {1, "sha256"}, {2, "sha256"}, {3, "md5"}};
    for (const auto& [number, name] : digests) {
        SCOPED_TRACE(name);
        std::string value = shell("echo data | openssl dgst -binary -" + name);
        const std::string signature = shell("echo data | openssl dgst -" + name + " -sign key.pem");
        const auto verify = [&](int digest) {
            return wk_rsa_verify_oneshot_openssl(digest, bytes(value), length(value), bytes(signature),
                                                 length(signature), publicKey.c_str());
        };
        EXPECT_EQ(verify(number), 0);
        EXPECT_EQ(verify(4), -1);
        // One flipped bit in the digest must break the match. The lambda captures value by
        // reference, so it sees the change.
        value[0] ^= 1;
        EXPECT_EQ(verify(number), -1);
    }
}

} // namespace

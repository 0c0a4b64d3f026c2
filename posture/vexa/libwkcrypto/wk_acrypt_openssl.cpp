// RSA encryption and signature verification, over OpenSSL.
#include "wk_acrypt_openssl.h"

#include "OpenSslErrorScope.h"
#include "Owner.h"
#include "wk_crypto_handle.h"

#include <climits>
#include <openssl/pem.h>
#include <openssl/rsa.h>

struct wk_acrypt_openssl_handle {
    decltype(&BIO_new_mem_buf) newReader = BIO_new_mem_buf;
    decltype(&PEM_read_bio_PUBKEY) readKey = PEM_read_bio_PUBKEY;
    decltype(&EVP_PKEY_get_size) keySize = EVP_PKEY_get_size;
    decltype(&EVP_PKEY_CTX_new) newContext = EVP_PKEY_CTX_new;
    decltype(&EVP_PKEY_encrypt_init) encryptInit = EVP_PKEY_encrypt_init;
    decltype(&EVP_PKEY_encrypt) encrypt = EVP_PKEY_encrypt;
    decltype(&EVP_PKEY_verify_init) verifyInit = EVP_PKEY_verify_init;
    decltype(&EVP_PKEY_verify) verify = EVP_PKEY_verify;
    decltype(&EVP_PKEY_CTX_set_rsa_padding) setPadding = EVP_PKEY_CTX_set_rsa_padding;
    decltype(&EVP_PKEY_CTX_set_signature_md) setDigest = EVP_PKEY_CTX_set_signature_md;
    decltype(&EVP_sha1) sha1 = EVP_sha1;
    decltype(&EVP_sha256) sha256 = EVP_sha256;
    decltype(&EVP_md5) md5 = EVP_md5;
};

namespace {

using Library = wk_acrypt_openssl_handle;
using Key = Owner<EVP_PKEY, EVP_PKEY_free>;
using Context = Owner<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;

Key readKey(const Caller& caller, const Library& library, const char* keyText) {
    constexpr int kUpToTerminator = -1;
    const Owner<BIO, BIO_free> reader{library.newReader(keyText, kUpToTerminator)};
    if (!reader) {
        caller.log(WK_LEVEL_WARN, "Failed to create memory BIO");
        return nullptr;
    }
    // Left to itself, OpenSSL asks on the host's terminal when the text claims to be encrypted.
    const auto noPassword = [](char*, int, int, void*) { return -1; };
    Key key{library.readKey(reader.get(), nullptr, noPassword, nullptr)};
    if (!key) {
        caller.log(WK_LEVEL_WARN, "Failed to create EVP_PKEY structure");
    }
    return key;
}

/// Null without a key.
Context makeContext(const Caller& caller, const Library& library, const Key& key) {
    Context context{key ? library.newContext(key.get(), nullptr) : nullptr};
    if (key && !context) {
        caller.log(WK_LEVEL_WARN, "Failed to create EVP_PKEY_CTX");
    }
    return context;
}

int libraryPadding(int padding) {
    switch (padding) {
    case WK_RSA_PADDING_PKCS1:
        return RSA_PKCS1_PADDING;
    case WK_RSA_PADDING_OAEP:
        return RSA_PKCS1_OAEP_PADDING;
    case WK_RSA_PADDING_X931:
        return RSA_X931_PADDING;
    default:
        return RSA_NO_PADDING;
    }
}

const EVP_MD* libraryDigest(const Library& library, int digest) {
    switch (digest) {
    case WK_RSA_DIGEST_SHA1:
        return library.sha1();
    case WK_RSA_DIGEST_SHA2:
    case WK_RSA_DIGEST_SHA256:
        return library.sha256();
    case WK_RSA_DIGEST_MD5:
        return library.md5();
    default:
        return nullptr;
    }
}

} // namespace

wk_acrypt_openssl_handle* wk_acrypt_init_openssl() {
    void* storage = std::calloc(1, sizeof(Library));
    if (!storage) {
        WK_LOG_ERROR("calloc failed");
        return nullptr;
    }
    WK_LOG_TRACE("using openssl library");
    return new (storage) Library;
}

int wk_acrypt_encrypt_oneshot_openssl(int inLength, const uint8_t* in, uint8_t* out, int* count, const char* keyText,
                                      int padding) {
    if (!in || inLength < 0 || !count || (out && *count < 0)) {
        return WK_FAILURE;
    }
    const Malloced<Library> library{wk_acrypt_init_openssl()};
    if (!library) {
        return WK_CALLER.fail(" Failed to get the openssl handle", WK_LEVEL_DEBUG);
    }
    const OpenSslErrorScope errors;
    const Key key = readKey(WK_CALLER, *library, keyText);
    if (key && !out) {
        *count = library->keySize(key.get());
        return WK_ERROR_INVALID_PARAMETER;
    }
    const Context context = makeContext(WK_CALLER, *library, key);
    if (!context) {
        return WK_FAILURE;
    }
    if (library->encryptInit(context.get()) <= 0) {
        return WK_CALLER.fail("Failed to initialize encryption", WK_LEVEL_WARN);
    }
    if (library->setPadding(context.get(), libraryPadding(padding)) <= 0) {
        return WK_CALLER.fail("Failed to set RSA padding", WK_LEVEL_WARN);
    }
    // Not every version of OpenSSL looks at the room that it is given.
    auto length = static_cast<size_t>(*count);
    if (*count < library->keySize(key.get()) ||
        library->encrypt(context.get(), out, &length, in, static_cast<size_t>(inLength)) <= 0) {
        return WK_CALLER.fail("Failed to encrypt the data", WK_LEVEL_WARN);
    }
    *count = static_cast<int>(length);
    return length <= INT_MAX ? WK_SUCCESS : WK_CALLER.fail("Invalid output length after encryption", WK_LEVEL_WARN);
}

int wk_rsa_verify_oneshot_openssl(int digest, const uint8_t* value, uint32_t valueLength, const uint8_t* signature,
                                  uint32_t signatureLength, const char* keyText) {
    if (!keyText || !value || valueLength == 0 || !signature || signatureLength == 0) {
        return WK_CALLER.fail("RSA verify invalid input", WK_LEVEL_DEBUG);
    }
    const Malloced<Library> library{wk_acrypt_init_openssl()};
    if (!library) {
        return WK_CALLER.fail("Failed to get the openssl handle", WK_LEVEL_DEBUG);
    }
    const OpenSslErrorScope errors;
    const Key key = readKey(WK_CALLER, *library, keyText);
    const Context context = makeContext(WK_CALLER, *library, key);
    if (!context) {
        return WK_FAILURE;
    }
    if (library->verifyInit(context.get()) <= 0) {
        return WK_CALLER.fail("Failed to initialize verification", WK_LEVEL_WARN);
    }
    const EVP_MD* algorithm = libraryDigest(*library, digest);
    if (!algorithm) {
        return WK_CALLER.fail("Not a valid message digest", WK_LEVEL_DEBUG);
    }
    if (library->setDigest(context.get(), algorithm) <= 0) {
        return WK_CALLER.fail("Failed to set signature hash algorithm", WK_LEVEL_WARN);
    }
    if (library->verify(context.get(), signature, signatureLength, value, valueLength) != 1) {
        return WK_CALLER.fail("RSA verification failed", WK_LEVEL_WARN);
    }
    return WK_SUCCESS;
}

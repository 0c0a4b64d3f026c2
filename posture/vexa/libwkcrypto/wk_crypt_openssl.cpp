// The cipher's back end, over OpenSSL.
#include "wk_crypt_openssl.h"

#include "OpenSslErrorScope.h"
#include "Owner.h"
#include "wk_crypto_handle.h"

#include <climits>
#include <openssl/evp.h>
#include <utility>

struct wk_crypt_openssl_handle {
    /// Null when the library does not know the algorithm.
    const EVP_CIPHER* cipher = nullptr;
    Owner<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context{EVP_CIPHER_CTX_new()};
};

namespace {

/// Runs one step of the library on the record's context.
template <typename Step>
int callLibrary(const Caller& caller, const wk_crypt_openssl_handle* record, const char* failureLine, Step step) {
    if (!record || !record->context) {
        return caller.fail("handle data corrupt");
    }
    const OpenSslErrorScope errors;
    return step(record->context.get()) ? WK_SUCCESS : caller.fail(failureLine);
}

/// The library reads the cipher's own lengths from the key and the IV, however long they are.
bool canRead(const EVP_CIPHER* cipher, uint32_t keyLength, const uint8_t* iv, uint32_t ivLength) {
    return cipher && std::cmp_greater_equal(keyLength, EVP_CIPHER_get_key_length(cipher)) &&
           (!iv || std::cmp_greater_equal(ivLength, EVP_CIPHER_get_iv_length(cipher)));
}

} // namespace

wk_crypt_openssl_handle* wk_crypt_init_openssl(int algorithm) {
    if (algorithm != WK_CRYPT_AES_256_CBC && algorithm != WK_CRYPT_RC4) {
        WK_LOG_ERROR("Unsupported algorithm");
        return nullptr;
    }
    auto* record = new (std::nothrow) wk_crypt_openssl_handle;
    if (!record) {
        WK_LOG_ERROR("calloc failed");
        return nullptr;
    }
    WK_LOG_TRACE("using openssl library");
    record->cipher = EVP_get_cipherbyname(algorithm == WK_CRYPT_RC4 ? "RC4" : "AES-256-CBC");
    return record;
}

void wk_crypt_free_openssl(wk_crypt_openssl_handle* record) {
    delete record;
}

int wk_crypt_encrypt_init_openssl(wk_crypt_openssl_handle* record, const uint8_t* key, uint32_t keyLength,
                                  const uint8_t* iv, uint32_t ivLength) {
    return callLibrary(WK_CALLER, record, "EVP_EncryptInit_ex failed", [&](EVP_CIPHER_CTX* context) {
        return canRead(record->cipher, keyLength, iv, ivLength) &&
               EVP_EncryptInit_ex(context, record->cipher, nullptr, key, iv);
    });
}

int wk_crypt_encrypt_update_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written, const uint8_t* in,
                                    uint32_t inLength) {
    return callLibrary(WK_CALLER, record, "EVP_EncryptUpdate failed", [&](EVP_CIPHER_CTX* context) {
        return inLength <= INT_MAX && EVP_EncryptUpdate(context, out, written, in, static_cast<int>(inLength));
    });
}

int wk_crypt_encrypt_final_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written) {
    return callLibrary(WK_CALLER, record, "EVP_EncryptFinal_ex failed",
                       [&](EVP_CIPHER_CTX* context) { return EVP_EncryptFinal_ex(context, out, written); });
}

int wk_crypt_decrypt_init_openssl(wk_crypt_openssl_handle* record, const uint8_t* key, uint32_t keyLength,
                                  const uint8_t* iv, uint32_t ivLength) {
    return callLibrary(WK_CALLER, record, "EVP_DecryptInit_ex failed", [&](EVP_CIPHER_CTX* context) {
        return canRead(record->cipher, keyLength, iv, ivLength) &&
               EVP_DecryptInit_ex(context, record->cipher, nullptr, key, iv);
    });
}

int wk_crypt_decrypt_update_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written, const uint8_t* in,
                                    uint32_t inLength) {
    return callLibrary(WK_CALLER, record, "EVP_DecryptUpdate failed", [&](EVP_CIPHER_CTX* context) {
        return inLength <= INT_MAX && EVP_DecryptUpdate(context, out, written, in, static_cast<int>(inLength));
    });
}

int wk_crypt_decrypt_final_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written) {
    return callLibrary(WK_CALLER, record, "EVP_DecryptFinal_ex failed",
                       [&](EVP_CIPHER_CTX* context) { return EVP_DecryptFinal_ex(context, out, written); });
}

// RSA with a public key. `keyText` is its PEM text in SubjectPublicKeyInfo form. [any thread]
#pragma once

#include "wk_error.h"

#include <cstdint>

/// Any other number means no padding.
enum wk_rsa_padding : int {
    WK_RSA_PADDING_PKCS1 = 1,
    WK_RSA_PADDING_NONE = 2,
    /// With SHA-1 as its digest and in its mask function.
    WK_RSA_PADDING_OAEP = 3,
    WK_RSA_PADDING_X931 = 4,
};

enum wk_rsa_digest : int {
    WK_RSA_DIGEST_SHA1 = 0,
    WK_RSA_DIGEST_SHA2 = 1, ///< Another number for SHA-256.
    WK_RSA_DIGEST_SHA256 = 2,
    WK_RSA_DIGEST_MD5 = 3,
};

/// The entry points of the library that one operation goes through.
struct wk_acrypt_openssl_handle;

/// Null on failure. The caller releases the record with `free`.
VEXA_C_API wk_acrypt_openssl_handle* wk_acrypt_init_openssl();

/// `count` holds the room in `out` and receives the length of the cipher text.
/// With a null `out` it receives the room needed, and the result is WK_ERROR_INVALID_PARAMETER.
VEXA_C_API int wk_acrypt_encrypt_oneshot_openssl(int inLength, const uint8_t* in, uint8_t* out, int* count,
                                                 const char* keyText, int padding);

/// Checks a PKCS#1 v1.5 signature against the value of the digest that the caller computed.
VEXA_C_API int wk_rsa_verify_oneshot_openssl(int digest, const uint8_t* value, uint32_t valueLength,
                                             const uint8_t* signature, uint32_t signatureLength, const char* keyText);

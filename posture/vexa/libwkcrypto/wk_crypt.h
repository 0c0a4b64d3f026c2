// A symmetric cipher behind a handle. A message is one init step, any number of updates and a final step of the same
// direction; the handle can then take the next one. It is used by one thread at a time.
//
// No step knows the size of its output: an update needs room for its input and one block, a final step for one block.
// `written` receives the number of bytes that were produced.
#pragma once

#include "wk_error.h"

#include <cstdint>

enum wk_crypt_algorithm : int {
    /// A key of 32 bytes, an IV of 16, PKCS#7 padding.
    WK_CRYPT_AES_256_CBC = 0,
    /// A key of 16 bytes. The init step fails unless the process has loaded OpenSSL's legacy provider.
    WK_CRYPT_RC4 = 1,
};

constexpr size_t WK_CRYPT_BLOCK_SIZE = 16;

struct wk_crypt_handle;

/// Null for an unknown algorithm.
VEXA_C_API wk_crypt_handle* wk_crypt_init(int algorithm);
VEXA_C_API int wk_crypt_free(wk_crypt_handle* handle);

/// `iv` may be null. Fails for a key or an IV that is shorter than the cipher's.
VEXA_C_API int wk_crypt_encrypt_init(wk_crypt_handle* handle, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                     uint32_t ivLength);
VEXA_C_API int wk_crypt_encrypt_update(wk_crypt_handle* handle, uint8_t* out, int* written, const uint8_t* in,
                                       uint32_t inLength);
VEXA_C_API int wk_crypt_encrypt_final(wk_crypt_handle* handle, uint8_t* out, int* written);

VEXA_C_API int wk_crypt_decrypt_init(wk_crypt_handle* handle, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                     uint32_t ivLength);
VEXA_C_API int wk_crypt_decrypt_update(wk_crypt_handle* handle, uint8_t* out, int* written, const uint8_t* in,
                                       uint32_t inLength);
VEXA_C_API int wk_crypt_decrypt_final(wk_crypt_handle* handle, uint8_t* out, int* written);

// A whole message in one call [any thread]

/// The input may not be empty.
VEXA_C_API int wk_crypt_encrypt_buffer_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                               uint32_t ivLength, const uint8_t* in, uint32_t inLength, uint8_t* out,
                                               int* written);
VEXA_C_API int wk_crypt_decrypt_buffer_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                               uint32_t ivLength, const uint8_t* in, uint32_t inLength, uint8_t* out,
                                               int* written);

/// Both files are opened with `wk_file_open` and may be the same; a new one gets the mode 0600. The output gets its
/// new contents only on success: they go to a new file beside it as they come, which then takes its name. Only where
/// no file can be made there are they held in memory and written into the output at the end. A failure, also for want
/// of memory, leaves the output as it was.
VEXA_C_API int wk_crypt_encrypt_file_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                             uint32_t ivLength, const char* inPath, const char* outPath);
VEXA_C_API int wk_crypt_decrypt_file_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                             uint32_t ivLength, const char* inPath, const char* outPath);

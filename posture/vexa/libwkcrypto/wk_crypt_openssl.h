// The cipher's back end, over OpenSSL. Each operation is that of wk_crypt.h without the checks of its arguments.
#pragma once

#include "wk_crypt.h"

struct wk_crypt_openssl_handle;

VEXA_C_API wk_crypt_openssl_handle* wk_crypt_init_openssl(int algorithm);
VEXA_C_API void wk_crypt_free_openssl(wk_crypt_openssl_handle* record);

VEXA_C_API int wk_crypt_encrypt_init_openssl(wk_crypt_openssl_handle* record, const uint8_t* key, uint32_t keyLength,
                                             const uint8_t* iv, uint32_t ivLength);
VEXA_C_API int wk_crypt_encrypt_update_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written,
                                               const uint8_t* in, uint32_t inLength);
VEXA_C_API int wk_crypt_encrypt_final_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written);

VEXA_C_API int wk_crypt_decrypt_init_openssl(wk_crypt_openssl_handle* record, const uint8_t* key, uint32_t keyLength,
                                             const uint8_t* iv, uint32_t ivLength);
VEXA_C_API int wk_crypt_decrypt_update_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written,
                                               const uint8_t* in, uint32_t inLength);
VEXA_C_API int wk_crypt_decrypt_final_openssl(wk_crypt_openssl_handle* record, uint8_t* out, int* written);

// The encoder's back end, over OpenSSL's base64 filter. Each operation is that of wk_code.h.
#pragma once

#include "wk_code.h"

struct wk_code_openssl_handle;

VEXA_C_API wk_code_openssl_handle* wk_code_init_openssl(int method);
VEXA_C_API void wk_code_free_openssl(wk_code_openssl_handle* record);

VEXA_C_API int wk_code_encode_openssl(const wk_code_openssl_handle* record, const uint8_t* in, uint32_t length,
                                      char* out, uint32_t* count);
VEXA_C_API int wk_code_decode_openssl(const wk_code_openssl_handle* record, const char* in, uint32_t length,
                                      uint8_t* out, uint32_t* count);

// The random generator's back end, over OpenSSL.
#pragma once

#include "wk_random.h"

struct wk_random_openssl_handle;

VEXA_C_API wk_random_openssl_handle* wk_random_init_openssl(void* context);
VEXA_C_API void wk_random_free_openssl(wk_random_openssl_handle* record);

VEXA_C_API int wk_random_int_openssl(const wk_random_openssl_handle* record, uint32_t* number);
VEXA_C_API int wk_random_buffer_openssl(const wk_random_openssl_handle* record, uint8_t* buffer, int length);

// Cryptographically strong random numbers and bytes. `context` may be null and has no effect on them. [any thread]
#pragma once

#include "wk_error.h"

#include <cstdint>

struct wk_random_handle;

/// Null on failure.
VEXA_C_API wk_random_handle* wk_random_init(void* context);
VEXA_C_API int wk_random_free(wk_random_handle* handle);
VEXA_C_API int wk_random_int(const wk_random_handle* handle, uint32_t* number);

VEXA_C_API int wk_random_int_oneshot(void* context, uint32_t* number);
/// After a failure the buffer's content must not be used.
VEXA_C_API int wk_random_buffer_oneshot(void* context, uint8_t* buffer, int length);

// Turns bytes into text and back. A handle keeps nothing between calls, so threads may share it.
//
// The input may not be empty. With a null `out` a call only stores in `count` the room that `out` needs.
#pragma once

#include "wk_error.h"

#include <cstdint>

enum wk_code_method : int {
    /// The standard alphabet with "=" fill, on one line.
    WK_CODE_BASE64 = 0,
};

struct wk_code_handle;

/// Null for an unknown method.
VEXA_C_API wk_code_handle* wk_code_init(int method);
VEXA_C_API int wk_code_free(wk_code_handle* handle);

/// `count` holds the room in `out` and receives the text's length. No terminator is written.
VEXA_C_API int wk_code_encode(const wk_code_handle* handle, const uint8_t* in, uint32_t length, char* out,
                              uint32_t* count);
/// `count` is not read, and receives the number of bytes. Fails for a text that is not base64.
VEXA_C_API int wk_code_decode(const wk_code_handle* handle, const char* in, uint32_t length, uint8_t* out,
                              uint32_t* count);

VEXA_C_API int wk_code_encode_buffer_oneshot(int method, const uint8_t* in, uint32_t length, char* out,
                                             uint32_t* count);
VEXA_C_API int wk_code_decode_buffer_oneshot(int method, const char* in, uint32_t length, uint8_t* out,
                                             uint32_t* count);

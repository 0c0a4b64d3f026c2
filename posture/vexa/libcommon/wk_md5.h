// The MD5 digest of RFC 1321: init, any number of updates, final. A null argument makes a call do nothing.
#pragma once

#include "Export.h"

#include <cstdint>

constexpr int WK_MD5_SIZE = 16;

struct wk_md5_context {
    uint32_t state[4];
    /// The bits fed so far, low word first.
    uint32_t count[2];
    /// The start of the block that is not complete yet.
    uint8_t buffer[64];
};

VEXA_C_API void wk_md5_init(wk_md5_context* context);
VEXA_C_API void wk_md5_update(wk_md5_context* context, const void* data, uint32_t length);
/// Writes WK_MD5_SIZE bytes and wipes the context.
VEXA_C_API void wk_md5_final(uint8_t* digest, wk_md5_context* context);

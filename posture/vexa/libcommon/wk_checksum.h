// CRC-32 and MD5 checksums, and bytes as hexadecimal text. Nothing here logs.
#pragma once

#include "wk_error.h"

#include <cstdint>

// The CRC-32 of zip archives

/// The file is opened with `wk_file_open`, so links are refused.
VEXA_C_API int wk_crc32_file(const char* path, uint64_t* checksum);
/// Fails for a length below 1.
VEXA_C_API int wk_crc32_buffer(const void* data, int length, uint64_t* checksum);

// The MD5 digest of a file, following links

/// `size` is at least WK_MD5_SIZE.
VEXA_C_API int wk_md5_file(const char* path, uint8_t* digest, int size);
/// Another name for `wk_md5_file`.
VEXA_C_API int wk_md5_digest_file(const char* path, uint8_t* digest, int size);
/// In lower case; `size` is at least 33.
VEXA_C_API int wk_md5_file_hex(const char* path, char* text, int size);

// Hexadecimal text

/// Lower-case pairs with `separator` between them, which the caller releases with `free`. Null for no bytes.
VEXA_C_API char* wk_hex_join(const uint8_t* bytes, uint32_t count, const char* separator);
/// The same, from the last byte to the first.
VEXA_C_API char* wk_hex_join_reversed(const uint8_t* bytes, uint32_t count, const char* separator);
/// `size` holds the room in `text`. With a null `text` it receives the room needed, terminator included.
VEXA_C_API int wk_hex_upper(const uint8_t* bytes, uint64_t length, char* text, uint64_t* size);

// Checksums of files and buffers, and hexadecimal text.
#include "wk_checksum.h"

#include "Owner.h"
#include "UniqueFd.h"
#include "wk_file.h"
#include "wk_md5.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <span>
#include <string_view>

namespace {

constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr char kUpperDigits[] = "0123456789ABCDEF";

constexpr auto kCrcTable = [] {
    constexpr uint32_t kReflectedPolynomial = 0xEDB88320;
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = byte;
        for (int bit = 0; bit < 8; ++bit) {
            table[byte] = (table[byte] >> 1) ^ (table[byte] & 1 ? kReflectedPolynomial : 0);
        }
    }
    return table;
}();

/// The checksum of the bytes that gave `crc`, followed by `bytes`.
uint32_t extendCrc(uint32_t crc, std::span<const uint8_t> bytes) {
    crc = ~crc;
    for (const uint8_t byte : bytes) {
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

template <typename Iterator>
void writeHex(Iterator first, Iterator last, const char* digits, std::string_view separator, char* out) {
    for (Iterator byte = first; byte != last; ++byte) {
        if (byte != first) {
            out = std::ranges::copy(separator, out).out;
        }
        *out++ = digits[*byte >> 4];
        *out++ = digits[*byte & 0xF];
    }
    *out = '\0';
}

template <typename Iterator>
char* joinHex(Iterator first, Iterator last, std::string_view separator) {
    const auto count = static_cast<size_t>(last - first);
    auto* text = static_cast<char*>(std::malloc(2 * count + separator.size() * (count - 1) + 1));
    if (text) {
        writeHex(first, last, kLowerDigits, separator, text);
    }
    return text;
}

} // namespace

int wk_crc32_file(const char* path, uint64_t* checksum) {
    const UniqueFd file{path && checksum ? wk_file_open(path, O_RDONLY, 0) : -1};
    if (!file) {
        return WK_FAILURE;
    }
    uint32_t crc = 0;
    uint8_t block[8192];
    int count = 0;
    while ((count = wk_file_read(file.get(), block, sizeof block)) > 0) {
        crc = extendCrc(crc, {block, static_cast<size_t>(count)});
    }
    *checksum = crc;
    return wk_result(count == 0);
}

int wk_crc32_buffer(const void* data, int length, uint64_t* checksum) {
    if (!data || length < 1 || !checksum) {
        return WK_FAILURE;
    }
    *checksum = extendCrc(0, {static_cast<const uint8_t*>(data), static_cast<size_t>(length)});
    return WK_SUCCESS;
}

int wk_md5_file(const char* path, uint8_t* digest, int size) {
    const UniqueFile file{path && digest && size >= WK_MD5_SIZE ? std::fopen(path, "rbe") : nullptr};
    if (!file) {
        return WK_FAILURE;
    }
    wk_md5_context context;
    wk_md5_init(&context);
    uint8_t block[1024];
    while (const size_t count = std::fread(block, 1, sizeof block, file.get())) {
        wk_md5_update(&context, block, static_cast<uint32_t>(count));
    }
    if (std::ferror(file.get())) {
        return WK_FAILURE;
    }
    wk_md5_final(digest, &context);
    return WK_SUCCESS;
}

int wk_md5_digest_file(const char* path, uint8_t* digest, int size) {
    return wk_md5_file(path, digest, size);
}

int wk_md5_file_hex(const char* path, char* text, int size) {
    std::array<uint8_t, WK_MD5_SIZE> digest{};
    if (!text || size <= 2 * WK_MD5_SIZE || wk_md5_file(path, digest.data(), WK_MD5_SIZE) != WK_SUCCESS) {
        return WK_FAILURE;
    }
    writeHex(digest.begin(), digest.end(), kLowerDigits, "", text);
    return WK_SUCCESS;
}

char* wk_hex_join(const uint8_t* bytes, uint32_t count, const char* separator) {
    return bytes && count > 0 && separator ? joinHex(bytes, bytes + count, separator) : nullptr;
}

char* wk_hex_join_reversed(const uint8_t* bytes, uint32_t count, const char* separator) {
    using Backwards = std::reverse_iterator<const uint8_t*>;
    return bytes && count > 0 && separator ? joinHex(Backwards(bytes + count), Backwards(bytes), separator) : nullptr;
}

int wk_hex_upper(const uint8_t* bytes, uint64_t length, char* text, uint64_t* size) {
    if (!bytes || !size || length > UINT64_MAX / 2) {
        return WK_FAILURE;
    }
    const uint64_t needed = 2 * length + 1;
    if (!text) {
        *size = needed;
        return WK_SUCCESS;
    }
    if (*size < needed) {
        return WK_FAILURE;
    }
    writeHex(bytes, bytes + length, kUpperDigits, "", text);
    return WK_SUCCESS;
}

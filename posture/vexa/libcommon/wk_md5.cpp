// The MD5 engine.
#include "wk_md5.h"

#include "Posix.h"

#include <algorithm>
#include <bit>
#include <span>

namespace {

constexpr size_t kBlockSize = sizeof(wk_md5_context::buffer);
constexpr size_t kWordSize = sizeof(uint32_t);

/// The first 32 bits of the fraction of |sin(step + 1)|.
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

/// By pass, and by step within a group of four.
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t loadWord(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void storeWords(std::span<const uint32_t> words, uint8_t* out) {
    for (size_t i = 0; i < words.size_bytes(); ++i) {
        out[i] = static_cast<uint8_t>(words[i / kWordSize] >> (i % kWordSize * 8));
    }
}

void absorbBlock(uint32_t (&state)[4], const uint8_t* block) {
    auto [a, b, c, d] = state;
    for (size_t step = 0; step < std::size(kSines); ++step) {
        const size_t pass = step / 16;
        const uint32_t mixed[] = {(b & c) | (~b & d), (b & d) | (c & ~d), b ^ c ^ d, c ^ (b | ~d)};
        const size_t word[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
        const uint32_t sum = a + mixed[pass] + kSines[step] + loadWord(block + word[pass] % 16 * kWordSize);
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kRotations[pass][step % 4]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

size_t bytesWaiting(const wk_md5_context& context) {
    return context.count[0] / 8 % kBlockSize;
}

} // namespace

void wk_md5_init(wk_md5_context* context) {
    if (context) {
        *context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}, .count = {}, .buffer = {}};
    }
}

void wk_md5_update(wk_md5_context* context, const void* data, uint32_t length) {
    if (!context || !data) {
        return;
    }
    size_t waiting = bytesWaiting(*context);
    const uint64_t bits = (uint64_t{context->count[1]} << 32 | context->count[0]) + uint64_t{length} * 8;
    context->count[0] = static_cast<uint32_t>(bits);
    context->count[1] = static_cast<uint32_t>(bits >> 32);

    for (std::span rest{static_cast<const uint8_t*>(data), length}; !rest.empty(); waiting = 0) {
        const size_t taken = std::min(rest.size(), kBlockSize - waiting);
        std::copy_n(rest.begin(), taken, context->buffer + waiting);
        rest = rest.subspan(taken);
        if (waiting + taken == kBlockSize) {
            absorbBlock(context->state, context->buffer);
        }
    }
}

void wk_md5_final(uint8_t* digest, wk_md5_context* context) {
    if (!digest || !context) {
        return;
    }
    uint8_t bits[sizeof context->count];
    storeWords(context->count, bits);

    // At least one byte of padding, and as many more as make the count end a block.
    constexpr uint8_t kPadding[kBlockSize] = {0x80};
    const size_t padding = kBlockSize - (bytesWaiting(*context) + sizeof bits) % kBlockSize;
    wk_md5_update(context, kPadding, static_cast<uint32_t>(padding));
    wk_md5_update(context, bits, sizeof bits);

    storeWords(context->state, digest);
    platform::wipe(context, sizeof *context);
}

/*
 * Checks Base64 encoding and decoding through the one-shot buffer calls, with two helpers that
 * turn each call pair into a function from string to string. Failure becomes a marker text, so a
 * test can compare results and failures alike. The remaining tests look at the log records that a
 * refusal leaves.
 */
#include "wk_code.h"

#include "Bytes.h"
#include "LogCapture.h"
#include "Sandbox.h"

namespace {

using testing::IsSupersetOf;

constexpr char kFailed[] = "(failed)";

// Both ask for the size first and give exactly that room, so that AddressSanitizer sees any byte beyond it.

std::string encoded(const std::string& data) {
    uint32_t count = 0;
    wk_code_encode_buffer_oneshot(WK_CODE_BASE64, bytes(data), length(data), nullptr, &count);
    std::vector<char> text(count);
    const int result = wk_code_encode_buffer_oneshot(WK_CODE_BASE64, bytes(data), length(data), text.data(), &count);
    // The second call sets count to what it wrote, which is why the result is cut to count and not
    // to the size of the vector.
    return result == 0 ? std::string(text.data(), count) : kFailed;
}

std::string decoded(const std::string& text) {
    uint32_t count = 0;
    wk_code_decode_buffer_oneshot(WK_CODE_BASE64, text.data(), length(text), nullptr, &count);
    const auto data = std::make_unique<uint8_t[]>(count);
    const int result = wk_code_decode_buffer_oneshot(WK_CODE_BASE64, text.data(), length(text), data.get(), &count);
    return result == 0 ? std::string(data.get(), data.get() + count) : kFailed;
}

TEST(Base64, MatchesThePublishedVectorsAndOpenssl) {
    // One byte ends in two padding signs, two bytes in one, three in none. The long case has 13893
    // bytes and so 18524 characters, on one line because of -A.
    const std::pair<std::string, std::string> cases[] = {
        // RFC 4648
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {test::shell("seq 3000"), test::shell("seq 3000 | openssl base64 -A")},
    };
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(encoded(data), text);
        EXPECT_EQ(decoded(text), data);
    }
}

TEST(Base64, TextThatIsNotBase64Fails) {
    const test::LogCapture log;
    // Nothing valid at all, a group without its padding, a whole group before such a one, and 3000
    // good bytes before the damage. The last two must fail as a whole instead of giving the part
    // that could be decoded.
    for (const std::string& text :
         {std::string("!!!!"), std::string("Zg"), std::string("Zm9vYg"), std::string(4000, 'A') + "!!!!"}) {
        EXPECT_EQ(decoded(text), kFailed) << text;
    }
    EXPECT_THAT(log.records(), IsSupersetOf({"warn wk_code_decode_openssl: BIO_read read no data",
                                             "error wk_code_decode: decoding failed",
                                             "error wk_code_decode_buffer_oneshot: wk_code_decode failed"}));
}

TEST(Base64, RefusesTooLittleRoomAndOtherMethods) {
    const test::LogCapture log;
    const std::string data = "foo";
    char text[] = "....";
    // Three bytes encode to four characters, so this is one too few. Neither the text nor the
    // count may change.
    uint32_t count = 3;
    EXPECT_EQ(wk_code_encode_buffer_oneshot(WK_CODE_BASE64, bytes(data), 3, text, &count), -1);
    EXPECT_STREQ(text, "....");
    EXPECT_EQ(count, 3U);
    EXPECT_EQ(wk_code_init(1), nullptr);
    EXPECT_THAT(log.records(), IsSupersetOf({"error wk_code_encode_openssl: Final buffer smaller than output",
                                             "warn wk_code_init_openssl: unsupported coding method given"}));
}

} // namespace

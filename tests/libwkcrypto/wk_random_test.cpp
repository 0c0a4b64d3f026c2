/*
 * Checks that random buffers and numbers are filled completely and not beyond their end, and that
 * bad arguments are refused and logged.
 */
#include "wk_random.h"

#include "LogCapture.h"
#include "Sandbox.h"

namespace {

TEST(Random, FillsEveryByteAskedForAndNoMore) {
    std::array<uint8_t, 9> bitsSeen{};
    uint32_t numberBitsSeen = 0;
    // Each bit is collected over 64 draws. A bit that is really random stays 0 in all of them with
    // a chance of 2^-64, so one that is missing was never filled.
    for (int draw = 0; draw < 64; ++draw) {
        std::array<uint8_t, 9> buffer{};
        uint32_t number = 0;
        // Eight of nine bytes are asked for; the ninth must still be 0 at the end.
        ASSERT_EQ(wk_random_buffer_oneshot(nullptr, buffer.data(), 8), 0);
        ASSERT_EQ(wk_random_int_oneshot(nullptr, &number), 0);
        std::ranges::transform(bitsSeen, buffer, bitsSeen.begin(), std::bit_or<uint8_t>());
        numberBitsSeen |= number;
    }
    EXPECT_THAT(bitsSeen, testing::ElementsAre(255, 255, 255, 255, 255, 255, 255, 255, 0));
    EXPECT_EQ(numberBitsSeen, UINT32_MAX);
}

TEST(Random, RefusesBadArguments) {
    test::LogCapture log;
    EXPECT_EQ(wk_random_int(nullptr, nullptr), -1);
    EXPECT_EQ(wk_random_free(nullptr), -1);
    EXPECT_THAT(log.take(),
                testing::ElementsAre("trace wk_random_int: getting random number", "error wk_random_int: invalid input",
                                     "error wk_random_int: failed", "trace wk_random_free: de-initialization",
                                     "error wk_random_free: invalid handle"));
    uint8_t byte = 0;
    // A length of zero is a valid request for nothing, a negative one is an error.
    EXPECT_EQ(wk_random_buffer_oneshot(nullptr, &byte, 0), 0);
    EXPECT_EQ(wk_random_buffer_oneshot(nullptr, &byte, -1), -1);
    EXPECT_THAT(log.take(), testing::Contains("error wk_random_buffer_oneshot:  wk_random_buffer failed"));
}

} // namespace

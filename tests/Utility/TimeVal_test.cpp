#include "TimeVal.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

constexpr time_t kMax = INT64_MAX;
constexpr time_t kMin = INT64_MIN;

std::pair<time_t, suseconds_t> parts(const timeval& value) {
    return {value.tv_sec, value.tv_usec};
}

TEST(TimeVal, SumsSaturateAndDifferencesStopAtZero) {
    const struct {
        timeval left, right, sum, difference;
    } cases[] = {
        {{0, 600'000}, {0, 400'000}, {1, 0}, {0, 200'000}},
        {{0, 700'000}, {0, 800'000}, {1, 500'000}, {0, 0}},
        {{5, 100}, {2, 200}, {7, 300}, {2, 999'900}},
        {{2, 900}, {3, 0}, {5, 900}, {0, 0}},
        {{kMax, 0}, {1, 0}, {kMax, 0}, {kMax - 1, 0}},
        {{kMax, 999'999}, {0, 1}, {kMax, 0}, {kMax, 999'998}},
        {{kMin, 0}, {-1, 0}, {kMin, 0}, {0, 0}},
        {{-5, 500'000}, {kMin, 0}, {kMin, 500'000}, {kMax - 4, 500'000}},
    };
    for (const auto& [left, right, sum, difference] : cases) {
        EXPECT_EQ(parts(CTimeVal{left} += {right}), parts(sum));
        EXPECT_EQ(parts(CTimeVal{left} -= {right}), parts(difference));
    }
}

TEST(TimeVal, TellsHowLongUntilADeadline) {
    using namespace std::chrono;
    std::string status;
    EXPECT_EQ(CTimeVal{}.GetMsecsRemaining(status), 4'294'967'295U);
    EXPECT_EQ(status, "not running");
    EXPECT_EQ((CTimeVal{{1, 0}}.GetMsecsRemaining(status)), 0U);
    EXPECT_EQ(status, "already expired");

    const auto start = system_clock::now();
    CTimeVal deadline{};
    ASSERT_EQ(deadline.TimeStamp(), 0);
    deadline += {{600, 500'500}};
    const uint32_t remaining = deadline.GetMsecsRemaining(status);
    EXPECT_LE(remaining, 600'501U);
    EXPECT_GE(remaining, 600'501 - duration_cast<milliseconds>(system_clock::now() - start + 501us).count());
    EXPECT_EQ(status, "not done");
}

TEST(TimeVal, PrintsAsADuration) {
    EXPECT_EQ((CTimeVal{{93'784, 5000}}.ToString()), "1:02:03:04.005");
    EXPECT_EQ((CTimeVal{{86'399, 999'999}}.ToString()), "0:23:59:59.999");
}

} // namespace

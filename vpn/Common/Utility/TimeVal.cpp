// Arithmetic on time values that does not overflow.
#include "TimeVal.h"

#include "StringUtils.h"

#include <limits>
#include <tuple>

namespace {

constexpr int kMicrosPerSecond = 1'000'000;
constexpr int kMicrosPerMilli = 1000;
constexpr int kMillisPerSecond = 1000;
constexpr long kMinute = 60;
constexpr long kHour = 60 * kMinute;
constexpr long kDay = 24 * kHour;
constexpr time_t kMaxSeconds = std::numeric_limits<time_t>::max();
constexpr time_t kMinSeconds = std::numeric_limits<time_t>::min();

} // namespace

CTimeVal& CTimeVal::operator+=(const CTimeVal& other) {
    tv_usec += other.tv_usec;
    const time_t carry = tv_usec >= kMicrosPerSecond ? tv_usec / kMicrosPerSecond : 0;
    tv_usec -= static_cast<suseconds_t>(carry * kMicrosPerSecond);
    time_t seconds = 0;
    if (__builtin_add_overflow(tv_sec, other.tv_sec, &seconds)) {
        // Only a negative term takes the sum below the smallest value.
        tv_sec = other.tv_sec < 0 ? kMinSeconds : kMaxSeconds;
    } else {
        tv_sec = __builtin_add_overflow(seconds, carry, &seconds) ? kMaxSeconds : seconds;
    }
    return *this;
}

CTimeVal& CTimeVal::operator-=(const CTimeVal& other) {
    if (CompareTime(other) <= 0) {
        return *this = {};
    }
    if (__builtin_sub_overflow(tv_sec, other.tv_sec, &tv_sec)) {
        tv_sec = kMaxSeconds;
    }
    tv_usec -= other.tv_usec;
    if (tv_usec < 0) {
        --tv_sec;
        tv_usec += kMicrosPerSecond;
    }
    return *this;
}

int CTimeVal::CompareTime(const CTimeVal& other) const {
    const auto own = std::tie(tv_sec, tv_usec);
    const auto theirs = std::tie(other.tv_sec, other.tv_usec);
    if (own == theirs) {
        return 0;
    }
    return own < theirs ? -1 : 1;
}

int CTimeVal::TimeStamp() {
    return gettimeofday(this, nullptr);
}

uint32_t CTimeVal::GetMsecsRemaining(std::string& status) const {
    if (CompareTime({}) == 0) {
        status = "not running";
        return kNotRunning;
    }
    CTimeVal now{};
    now.TimeStamp();
    if (const int order = CompareTime(now); order <= 0) {
        status = order < 0 ? "already expired" : "exact expiration";
        return 0;
    }
    CTimeVal left = *this;
    left -= now;
    const uint64_t milliseconds =
        static_cast<uint64_t>(left.tv_sec) * kMillisPerSecond + static_cast<uint64_t>(left.tv_usec) / kMicrosPerMilli;
    status = milliseconds != 0 ? "not done" : "less than one millisecond remaining";
    return static_cast<uint32_t>(milliseconds + 1);
}

std::string CTimeVal::ToString() const {
    return CStringUtils::formatString("%ld:%02ld:%02ld:%02ld.%03d", tv_sec / kDay, tv_sec % kDay / kHour,
                                      tv_sec % kHour / kMinute, tv_sec % kMinute,
                                      static_cast<int>(tv_usec / kMicrosPerMilli));
}

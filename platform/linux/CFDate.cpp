// CoreFoundation dates.
#include "CFObjects.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono;

// Times are seconds from the start of 2001 in UTC, and calendar fields are turned into them
// through `std::chrono`. Checking is separate from converting: `CFGregorianDateIsValid` decides
// whether fields name a real time, and the conversion does not check again.
year_month_day dayOf(const CFGregorianDate& date) {
    return year{date.year} / date.month / date.day;
}

template <typename Duration>
CFAbsoluteTime absoluteTime(sys_time<Duration> time) {
    // 1970-01-01 gives -978307200 and 2001-01-01 gives 0.
    return duration<double>(time.time_since_epoch()).count() - kCFAbsoluteTimeIntervalSince1970;
}

} // namespace

bool platform::isRealTime(const tm& fields) {
    // Saturating keeps a value that is out of range so.
    const auto narrow = [](int value) { return static_cast<SInt8>(std::clamp<int>(value, INT8_MIN, INT8_MAX)); };
    // `tm_mon` counts from 0. A month of 257 would wrap to 1 in eight bits; clamped to 127 it
    // stays invalid.
    return CFGregorianDateIsValid({.year = fields.tm_year + kTmYearBase,
                                   .month = narrow(fields.tm_mon + 1),
                                   .day = narrow(fields.tm_mday),
                                   .hour = narrow(fields.tm_hour),
                                   .minute = narrow(fields.tm_min),
                                   .second = static_cast<double>(fields.tm_sec)},
                                  kCFGregorianAllUnits);
}

bool platform::hasFourDigitYear(CFAbsoluteTime time) {
    return time >= absoluteTime(sys_days{1y / January / 1}) && time < absoluteTime(sys_days{10000y / January / 1});
}

CFAbsoluteTime CFAbsoluteTimeGetCurrent() {
    return absoluteTime(system_clock::now());
}

CFTypeID CFDateGetTypeID() {
    return static_cast<CFTypeID>(CFObject::Type::Date);
}

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime time) {
    return platform::makeObject<CFDateObject>(time).release();
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) {
    // A null date reads as time 0, so in a comparison it equals the start of 2001.
    return date ? date->time : 0;
}

CFComparisonResult CFDateCompare(CFDateRef date, CFDateRef other, void*) {
    const CFTimeInterval lead = CFDateGetAbsoluteTime(date) - CFDateGetAbsoluteTime(other);
    if (lead < 0) {
        return kCFCompareLessThan;
    }
    return lead > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

Boolean CFGregorianDateIsValid(CFGregorianDate date, CFOptionFlags) {
    const auto within = [](auto value, int limit) { return value >= 0 && value < limit; };
    // The year's range is checked first because `year` holds 16 bits: 67562 could wrap to 2026 in
    // `dayOf` and pass. A second of 59.9 is valid, 60 is not.
    return date.year >= 1 && date.year <= int{year::max()} && dayOf(date).ok() && within(date.hour, 24) &&
           within(date.minute, 60) && within(date.second, 60);
}

CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate date, CFTimeZoneRef) {
    // The seconds are added last, as a double, which keeps their fraction: 00:01:30.5 on
    // 2001-01-01 gives 90.5.
    return absoluteTime(sys_days{dayOf(date)} + hours{date.hour} + minutes{date.minute}) + date.second;
}

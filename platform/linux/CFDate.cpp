// CoreFoundation dates.
#include "CFObjects.h"

#include <chrono>

namespace {

using namespace std::chrono;

year_month_day dayOf(const CFGregorianDate& date) {
    return year{date.year} / date.month / date.day;
}

template <typename Duration>
CFAbsoluteTime absoluteTime(sys_time<Duration> time) {
    return duration<double>(time.time_since_epoch()).count() - kCFAbsoluteTimeIntervalSince1970;
}

} // namespace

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
    return date.year >= 1 && date.year <= int{year::max()} && dayOf(date).ok() && within(date.hour, 24) &&
           within(date.minute, 60) && within(date.second, 60);
}

CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate date, CFTimeZoneRef) {
    return absoluteTime(sys_days{dayOf(date)} + hours{date.hour} + minutes{date.minute}) + date.second;
}

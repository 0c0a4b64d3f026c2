// Points in time, and their place in the Gregorian calendar.
#pragma once

#include <CoreFoundation/CFBase.h>

using CFTimeInterval = double;
/// Seconds since 2001-01-01 00:00:00 UTC.
using CFAbsoluteTime = CFTimeInterval;
constexpr CFTimeInterval kCFAbsoluteTimeIntervalSince1970 = 978307200.0;

using CFDateRef = const struct CFDateObject*;
/// There are no time-zone objects; null stands for GMT.
using CFTimeZoneRef = const struct CFTimeZoneObject*;

CFAbsoluteTime CFAbsoluteTimeGetCurrent();

VEXA_C_API CFTypeID CFDateGetTypeID();
VEXA_C_API CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime time);
VEXA_C_API CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date);
/// Less than when `date` is the earlier one.
CFComparisonResult CFDateCompare(CFDateRef date, CFDateRef other, void* context);

struct CFGregorianDate {
    SInt32 year;
    SInt8 month;
    SInt8 day;
    SInt8 hour;
    SInt8 minute;
    double second;
};

constexpr CFOptionFlags kCFGregorianAllUnits = 0x00FFFFFF;

/// Whether the calendar has that day, in a year from 1 on, and the day that time. Every unit is always checked.
Boolean CFGregorianDateIsValid(CFGregorianDate date, CFOptionFlags units);
CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate date, CFTimeZoneRef);

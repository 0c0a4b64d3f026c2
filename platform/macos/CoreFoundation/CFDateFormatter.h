// Dates as text, in the local time zone.
#pragma once

#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFLocale.h>

using CFDateFormatterRef = struct CFDateFormatterObject*;

enum CFDateFormatterStyle : CFIndex { kCFDateFormatterNoStyle = 0 };

/// The formatter starts with an empty pattern. Its fields are numbers, so no locale changes them.
CFDateFormatterRef CFDateFormatterCreate(CFAllocatorRef, CFLocaleRef, CFDateFormatterStyle date,
                                         CFDateFormatterStyle time);

/// A Unicode date pattern of the numeric fields y, M, d, H, m, s and S, with other text between them, in single quotes
/// where it has letters. "yy" is read as 1950 to 2049. With any other field the two calls below give null.
void CFDateFormatterSetFormat(CFDateFormatterRef formatter, CFStringRef pattern);

CFStringRef CFDateFormatterCreateStringWithDate(CFAllocatorRef, CFDateFormatterRef formatter, CFDateRef date);
/// Null unless the whole text fits the pattern and names a real day and time. `range` must be null.
CFDateRef CFDateFormatterCreateDateFromString(CFAllocatorRef, CFDateFormatterRef formatter, CFStringRef text,
                                              struct CFRange* range);

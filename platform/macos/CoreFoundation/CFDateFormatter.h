// Dates as text, in the local time zone.
#pragma once

#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFLocale.h>

using CFDateFormatterRef = struct CFDateFormatterObject*;

enum CFDateFormatterStyle : CFIndex { kCFDateFormatterNoStyle = 0 };

/// The formatter starts with an empty pattern. Whatever `locale` is, it writes and reads in the root locale, whose
/// names are CLDR's ("Tue", "M09", "AM"), and in local time as libc has it: in ICU's default zone where that is the
/// zone that `TZ` names and its offset is libc's, else (a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3", or rules
/// newer than ICU's) in the offset from UTC that `localtime_r` gives at each instant. The process takes the zone from
/// the system once, at the first formatter.
CFDateFormatterRef CFDateFormatterCreate(CFAllocatorRef, CFLocaleRef locale, CFDateFormatterStyle date,
                                         CFDateFormatterStyle time);

/// A Unicode date pattern: every field letter, and other text, in single quotes where it has letters. "yy" is read as
/// a year from 80 years before now to 20 years after.
void CFDateFormatterSetFormat(CFDateFormatterRef formatter, CFStringRef pattern);

/// Null for a date whose local year is outside 1 to 9999, and where ICU cannot represent the local offset (a whole day,
/// as "<+24>-24" has).
CFStringRef CFDateFormatterCreateStringWithDate(CFAllocatorRef, CFDateFormatterRef formatter, CFDateRef date);
/// Null unless the whole text is what the pattern writes for the day and time that it names: the same digits, blanks
/// and names. A text that no date could give, with a number longer than its letter writes it or a name longer than
/// any, is refused before it is read, so that a long text costs little; so is one of more than 34 digits where the
/// pattern holds a fraction of a second, which ICU cannot read safely. So is every text where ICU cannot represent
/// the local offset. A local time that the clock skips is refused; of one that it shows twice, the later is
/// taken. `range` must be null.
CFDateRef CFDateFormatterCreateDateFromString(CFAllocatorRef, CFDateFormatterRef formatter, CFStringRef text,
                                              struct CFRange* range);

// XML property lists: trees of dictionaries, arrays, strings, numbers, truth values, dates and data.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

using CFPropertyListRef = CFTypeRef;

constexpr CFOptionFlags kCFPropertyListImmutable = 0;

/// Null for a damaged list and for one nested more than 128 deep; `error`, if given, then receives the reason, which
/// the caller releases. Nothing outside `xml` is ever read.
CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xml, CFOptionFlags, CFStringRef* error);

/// Null when the list could not be read back: it holds another kind of object, a character that XML lacks or a date
/// outside the years 1 to 9999, or it is nested too deeply. Dates lose their fractions of a second.
CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef list);

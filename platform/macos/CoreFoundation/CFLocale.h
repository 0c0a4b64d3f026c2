// The user's locale.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

using CFLocaleRef = const struct CFLocaleObject*;
using CFLocaleKey = CFStringRef;

extern const CFLocaleKey kCFLocaleLanguageCode;
extern const CFLocaleKey kCFLocaleCountryCode;

/// The locale that LC_ALL, LC_MESSAGES or LANG names now. Without one, and for "C", it is English in the United States.
CFLocaleRef CFLocaleCopyCurrent();

/// A string such as "de" or "AT". Null when the locale does not have that part.
CFTypeRef CFLocaleGetValue(CFLocaleRef locale, CFLocaleKey key);

/// Strings such as "de-AT", the favourite first: the entries of LANGUAGE, then the current locale.
CFArrayRef CFLocaleCopyPreferredLanguages();

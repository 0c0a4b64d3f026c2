// Errors: a code within a domain, and a text for people.
#pragma once

#include <CoreFoundation/CFString.h>

using CFErrorRef = struct CFErrorObject*;

/// The domain whose codes are `errno` values.
VEXA_C_API const CFStringRef kCFErrorDomainPOSIX;
/// The entry of `userInfo` that holds the description.
VEXA_C_API const CFStringRef kCFErrorLocalizedDescriptionKey;

/// `userInfo` may be null.
VEXA_C_API CFErrorRef CFErrorCreate(CFAllocatorRef, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo);

CFStringRef CFErrorGetDomain(CFErrorRef error);
CFIndex CFErrorGetCode(CFErrorRef error);
/// The description that the error was given, else the system's text for a POSIX code, else its domain and code.
CFStringRef CFErrorCopyDescription(CFErrorRef error);

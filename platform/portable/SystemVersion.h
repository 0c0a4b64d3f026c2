// The system's version dictionaries. CoreFoundation has these calls but publishes no header for them.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

extern "C" {

extern const CFStringRef _kCFSystemVersionProductNameKey;
extern const CFStringRef _kCFSystemVersionProductVersionKey;

/// Null unless the system is a server edition.
CFDictionaryRef _CFCopyServerVersionDictionary();
/// Null when the system does not describe itself.
CFDictionaryRef _CFCopySystemVersionDictionary();
}

// Dictionaries from strings to CoreFoundation objects. They retain their keys and values.
#pragma once

#include <CoreFoundation/CFString.h>

VEXA_C_API CFTypeID CFDictionaryGetTypeID();

/// Null when `key` has no value.
VEXA_C_API const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);

// Dictionaries from strings to CoreFoundation objects. They retain their keys and values.
#pragma once

#include <CoreFoundation/CFString.h>

/// There for the signature's sake.
struct CFDictionaryKeyCallBacks {};
struct CFDictionaryValueCallBacks {};
inline constexpr CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
inline constexpr CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

VEXA_C_API CFTypeID CFDictionaryGetTypeID();

/// Null when a key is no string or a value is null.
VEXA_C_API CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex count,
                                              const CFDictionaryKeyCallBacks*, const CFDictionaryValueCallBacks*);

/// Null when `key` has no value.
VEXA_C_API const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);

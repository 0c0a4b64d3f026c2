// Numbers and the two truth values.
#pragma once

#include <CoreFoundation/CFBase.h>

using CFNumberRef = const struct CFNumberObject*;
using CFBooleanRef = const struct CFBooleanObject*;

/// The C type behind a `value` pointer.
enum CFNumberType : CFIndex { kCFNumberIntType = 9, kCFNumberLongType = 10, kCFNumberDoubleType = 13 };

VEXA_C_API CFTypeID CFNumberGetTypeID();
VEXA_C_API CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value);
/// False, with `value` untouched, when the type cannot hold the number exactly.
VEXA_C_API Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);

/// The only two objects of their type.
VEXA_C_API const CFBooleanRef kCFBooleanTrue;
VEXA_C_API const CFBooleanRef kCFBooleanFalse;

VEXA_C_API CFTypeID CFBooleanGetTypeID();

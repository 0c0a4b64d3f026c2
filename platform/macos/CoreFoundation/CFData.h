// Immutable blocks of bytes.
#pragma once

#include <CoreFoundation/CFBase.h>

using CFDataRef = const struct CFDataObject*;

VEXA_C_API CFTypeID CFDataGetTypeID();

VEXA_C_API CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length);
/// Wraps bytes that outlive the object. Null unless `deallocator` is `kCFAllocatorNull`.
CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef, const UInt8* bytes, CFIndex length, CFAllocatorRef deallocator);

VEXA_C_API CFIndex CFDataGetLength(CFDataRef data);
VEXA_C_API const UInt8* CFDataGetBytePtr(CFDataRef data);

// Arrays of CoreFoundation objects.
#pragma once

#include <CoreFoundation/CFBase.h>

using CFArrayRef = const struct CFArrayObject*;
using CFMutableArrayRef = CFArrayObject*;

/// An array made with `&kCFTypeArrayCallBacks` retains its elements; one made with null only points to them.
struct CFArrayCallBacks {};
inline constexpr CFArrayCallBacks kCFTypeArrayCallBacks;

VEXA_C_API CFTypeID CFArrayGetTypeID();

VEXA_C_API CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count,
                                    const CFArrayCallBacks* callBacks);
/// The capacity is a hint; the array grows as needed.
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks* callBacks);

VEXA_C_API CFIndex CFArrayGetCount(CFArrayRef array);
/// Null when `index` is out of range.
VEXA_C_API const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
/// `index` may be the count; beyond it nothing happens.
void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value);

// What all CoreFoundation objects share: a type and a reference count.
#pragma once

#include "Export.h"

#include <atomic>
#include <cstdint>

using Boolean = bool;
using UInt8 = std::uint8_t;
using SInt8 = std::int8_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using CFIndex = long;
using CFOptionFlags = unsigned long;
using CFTypeID = unsigned long;
using CFTypeRef = const void*;

enum CFComparisonResult : CFIndex { kCFCompareLessThan = -1, kCFCompareEqualTo, kCFCompareGreaterThan };

/// Objects always live on the ordinary heap; the allocator arguments are there for the signatures' sake.
using CFAllocatorRef = const struct CFAllocatorObject*;
constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;
/// As a deallocator: the memory stays the caller's.
extern const CFAllocatorRef kCFAllocatorNull;

/// The start of every object. Only the platform layer looks inside.
struct CFObject {
    enum class Type : CFTypeID {
        String = 1,
        Dictionary,
        Array,
        TruthValue,
        Data,
        Date,
        DateFormatter,
        Error,
        Locale,
        Number,
        URL,
        // Of the Security framework
        Certificate,
        Policy,
        PolicySearch,
        StaticCode,
        Trust,
    };

    constexpr explicit CFObject(Type objectType) : type(objectType) {}

    Type type;
    mutable std::atomic<CFIndex> references{1};
    /// Null for a constant, which is never freed.
    void (*destroy)(const CFObject*) = nullptr;
};

/// [any thread]
VEXA_C_API CFTypeRef CFRetain(CFTypeRef object);
/// [any thread]
VEXA_C_API void CFRelease(CFTypeRef object);
VEXA_C_API CFTypeID CFGetTypeID(CFTypeRef object);

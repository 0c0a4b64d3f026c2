// Immutable Unicode strings, held as UTF-8.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <string_view>

struct CFStringObject : CFObject {
    constexpr explicit CFStringObject(std::string_view utf8) : CFObject(Type::String), text(utf8) {}

    /// Followed by a NUL byte.
    std::string_view text;
};

using CFStringRef = const CFStringObject*;
using CFDictionaryRef = const struct CFDictionaryObject*;

/// A constant string, which needs no release.
#define CFSTR(literal)                                     \
    ([]() -> CFStringRef {                                 \
        static constinit CFStringObject constant{literal}; \
        return &constant;                                  \
    }())

using CFStringEncoding = UInt32;
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

VEXA_C_API CFTypeID CFStringGetTypeID();
VEXA_C_API CFStringEncoding CFStringGetSystemEncoding();

/// Null when `text` is not valid in the encoding.
VEXA_C_API CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding);
/// Knows one conversion, "%@" of a string. Null for any other, and for an argument that is no string.
VEXA_C_API CFStringRef CFStringCreateWithFormat(CFAllocatorRef, CFDictionaryRef options, CFStringRef format, ...);

/// The string's own bytes, or null when they cannot be had without a conversion. As on macOS, that is the case for
/// every string that is not plain ASCII.
VEXA_C_API const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding);
/// False when the text and its terminator do not fit.
VEXA_C_API Boolean CFStringGetCString(CFStringRef string, char* out, CFIndex size, CFStringEncoding encoding);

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
constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

VEXA_C_API CFTypeID CFStringGetTypeID();
VEXA_C_API CFStringEncoding CFStringGetSystemEncoding();

/// From UTF-8 or ASCII. Null when `text` is not valid in the encoding.
VEXA_C_API CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding);
CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string);
/// Knows two conversions: "%@" of a string, and "%s" of a text in the system encoding. Null for any other, and for an
/// argument that is not of that kind.
VEXA_C_API CFStringRef CFStringCreateWithFormat(CFAllocatorRef, CFDictionaryRef options, CFStringRef format, ...);

/// In UTF-16 units.
VEXA_C_API CFIndex CFStringGetLength(CFStringRef string);

/// The string's own bytes, or null when they cannot be had without a conversion. As on macOS, that is the case for
/// every string that is not plain ASCII.
VEXA_C_API const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding);
/// False when the encoding lacks one of the characters, or the text and its terminator do not fit.
VEXA_C_API Boolean CFStringGetCString(CFStringRef string, char* out, CFIndex size, CFStringEncoding encoding);

// Short ways to make and read CoreFoundation values in tests.
#pragma once

#include "CFRef.h"

#include <string>

namespace test {

inline CFRef<CFStringRef> cfString(const std::string& text) {
    return CFRef<CFStringRef>{CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8)};
}

inline CFRef<CFDataRef> cfData(std::string_view bytes) {
    return CFRef<CFDataRef>{
        CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), std::ssize(bytes))};
}

inline CFRef<CFDictionaryRef> cfDictionary(CFTypeRef key, CFTypeRef value) {
    return CFRef<CFDictionaryRef>{CFDictionaryCreate(kCFAllocatorDefault, &key, &value, 1,
                                                     &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks)};
}

/// The text of a string or the bytes of a data block; "(none)" for anything else.
inline std::string contents(CFTypeRef object) {
    if (CFGetTypeID(object) == CFDataGetTypeID()) {
        const auto* data = static_cast<CFDataRef>(object);
        return {CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data)};
    }
    char text[4096];
    return CFStringGetCString(static_cast<CFStringRef>(object), text, sizeof text, kCFStringEncodingUTF8) ? text
                                                                                                          : "(none)";
}

} // namespace test

// CoreFoundation strings.
#include "CFObjects.h"

#include <algorithm>
#include <bit>
#include <cstdarg>

namespace {

struct OwnedString : CFStringObject {
    explicit OwnedString(std::string utf8) : CFStringObject({}), storage(std::move(utf8)) { text = storage; }

    std::string storage;
};

bool isValidUtf8(std::string_view text) {
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        const auto length = static_cast<size_t>(std::countl_one(lead));
        if (length == 0) {
            text.remove_prefix(1);
            continue;
        }
        if (length < 2 || length > 4 || length > text.size()) {
            return false;
        }
        char32_t code = lead & (0x7FU >> length);
        for (const unsigned char next : text.substr(1, length - 1)) {
            if (std::countl_one(next) != 1) {
                return false;
            }
            code = code << 6 | (next & 0x3FU);
        }
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (code < kSmallestOfLength[length] || code > 0x10FFFF || surrogate) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

bool isPlainAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte > 0 && byte < 0x80; });
}

} // namespace

CFRef<CFStringRef> platform::makeString(std::string utf8) {
    if (!isValidUtf8(utf8)) {
        return nullptr;
    }
    return makeObject<OwnedString>(std::move(utf8));
}

CFStringRef platform::asString(CFTypeRef object) {
    return CFGetTypeID(object) == CFStringGetTypeID() ? static_cast<CFStringRef>(object) : nullptr;
}

CFTypeID CFStringGetTypeID() {
    return static_cast<CFTypeID>(CFObject::Type::String);
}

CFStringEncoding CFStringGetSystemEncoding() {
    return kCFStringEncodingUTF8;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
    return text && encoding == kCFStringEncodingUTF8 ? platform::makeString(text).release() : nullptr;
}

CFStringRef CFStringCreateWithFormat(CFAllocatorRef, CFDictionaryRef, CFStringRef format, ...) {
    if (!format) {
        return nullptr;
    }
    va_list arguments;
    va_start(arguments, format);
    const ScopeExit end{[&] { va_end(arguments); }};

    std::string result;
    std::string_view rest = format->text;
    for (size_t at = 0; (at = rest.find('%')) != rest.npos; rest.remove_prefix(at + 2)) {
        const CFStringRef value =
            rest.substr(at, 2) == "%@" ? platform::asString(va_arg(arguments, CFTypeRef)) : nullptr;
        if (!value) {
            return nullptr;
        }
        result.append(rest.substr(0, at)).append(value->text);
    }
    return platform::makeString(result.append(rest)).release();
}

const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding) {
    return string && isPlainAscii(string->text) ? string->text.data() : nullptr;
}

Boolean CFStringGetCString(CFStringRef string, char* out, CFIndex size, CFStringEncoding encoding) {
    if (!string || !out || encoding != kCFStringEncodingUTF8 || size <= std::ssize(string->text)) {
        return false;
    }
    *std::ranges::copy(string->text, out).out = '\0';
    return true;
}

// CoreFoundation strings.
#include "CFObjects.h"
#include "Text.h"

#include <algorithm>
#include <cstdarg>
#include <optional>

namespace {

using platform::takeCharacter;

struct OwnedString : CFStringObject {
    explicit OwnedString(std::string utf8) : CFStringObject({}), storage(std::move(utf8)) { text = storage; }

    std::string storage;
};

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        if (!takeCharacter(text)) {
            return false;
        }
    }
    return true;
}

/// Nothing when the encoding lacks one of the characters.
std::optional<std::string> encoded(std::string_view utf8, CFStringEncoding encoding) {
    constexpr char32_t kAsciiEnd = 0x80;
    constexpr std::u32string_view kMacRomanUpperHalf = U"ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü"
                                                       U"†°¢£§•¶ß®©™´¨≠ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø"
                                                       U"¿¡¬√ƒ≈∆«»…\u00A0ÀÃÕŒœ–—“”‘’÷◊ÿŸ⁄€‹›ﬁﬂ"
                                                       U"‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ\uF8FFÒÚÛÙıˆ˜¯˘˙˚¸˝˛ˇ";
    if (encoding == kCFStringEncodingUTF8) {
        return std::string(utf8);
    }
    const std::u32string_view upperHalf = encoding == kCFStringEncodingMacRoman ? kMacRomanUpperHalf : U"";
    std::string bytes;
    while (!utf8.empty()) {
        const std::optional<char32_t> code = takeCharacter(utf8);
        if (code && *code < kAsciiEnd) {
            bytes += static_cast<char>(*code);
        } else if (code && upperHalf.find(*code) != upperHalf.npos) {
            bytes += static_cast<char>(kAsciiEnd + upperHalf.find(*code));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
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
    if (!text || !(encoding == kCFStringEncodingUTF8 || isPlainAscii(text))) {
        return nullptr;
    }
    return platform::makeString(text).release();
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string) {
    return platform::retained(string).release();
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
        const char* value = nullptr;
        if (rest.substr(at, 2) == "%s") {
            value = va_arg(arguments, const char*);
        } else if (rest.substr(at, 2) == "%@") {
            const CFStringRef string = platform::asString(va_arg(arguments, CFTypeRef));
            value = string ? string->text.data() : nullptr;
        }
        if (!value) {
            return nullptr;
        }
        result.append(rest.substr(0, at)).append(value);
    }
    return platform::makeString(result.append(rest)).release();
}

CFIndex CFStringGetLength(CFStringRef string) {
    CFIndex units = 0;
    for (std::string_view rest = string ? string->text : ""; !rest.empty();) {
        units += takeCharacter(rest) > 0xFFFF ? 2 : 1;
    }
    return units;
}

const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding) {
    return platform::asString(string) && isPlainAscii(string->text) ? string->text.data() : nullptr;
}

Boolean CFStringGetCString(CFStringRef string, char* out, CFIndex size, CFStringEncoding encoding) {
    const std::optional<std::string> bytes =
        platform::asString(string) ? encoded(string->text, encoding) : std::nullopt;
    if (!bytes || !out || size <= std::ssize(*bytes)) {
        return false;
    }
    *std::ranges::copy(*bytes, out).out = '\0';
    return true;
}

// Views of a text, and its characters in UTF-8. Nothing here copies, so a secret leaves no trace.
#pragma once

#include <bit>
#include <optional>
#include <string_view>

namespace platform {

/// What `isspace` accepts in the "C" locale.
constexpr std::string_view kWhiteSpace = " \t\f\v\n\r";

/// The part of `text` that a C function would see.
constexpr std::string_view upToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

/// Without the white space at both ends.
constexpr std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

/// Removes the first character of a text that is not empty. Nothing when the text does not start with valid UTF-8.
inline std::optional<char32_t> takeCharacter(std::string_view& text) {
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text.front());
    const auto length = static_cast<size_t>(std::countl_one(lead));
    if (length == 0) {
        text.remove_prefix(1);
        return lead;
    }
    if (length < 2 || length > 4 || length > text.size()) {
        return std::nullopt;
    }
    char32_t code = lead & (0x7FU >> length);
    for (const unsigned char next : text.substr(1, length - 1)) {
        if (std::countl_one(next) != 1) {
            return std::nullopt;
        }
        code = code << 6 | (next & 0x3FU);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < kSmallestOfLength[length] || code > 0x10FFFF || surrogate) {
        return std::nullopt;
    }
    text.remove_prefix(length);
    return code;
}

/// Whether `text` is valid UTF-8 with only such characters as an XML document may hold, escaped or not.
inline bool fitsXml(std::string_view text) {
    constexpr std::u32string_view kAllowedControls = U"\t\n\r";
    constexpr std::u32string_view kNonCharacters = U"\uFFFE\uFFFF";
    while (!text.empty()) {
        const std::optional<char32_t> code = takeCharacter(text);
        if (!code || (*code < U' ' && kAllowedControls.find(*code) == text.npos) ||
            kNonCharacters.find(*code) != text.npos) {
            return false;
        }
    }
    return true;
}

} // namespace platform

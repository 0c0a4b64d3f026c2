// Helpers for standard strings.
#include "StringHelpers.h"

#include "wk_string.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

template <typename Predicate>
std::string_view trimmed(std::string_view text, Predicate isPadding) {
    while (!text.empty() && isPadding(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isPadding(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename String>
void replaceAll(String& text, const String& from, const String& to) {
    if (from.empty()) {
        return;
    }
    String result;
    size_t start = 0;
    for (size_t at = 0; (at = text.find(from, start)) != String::npos; start = at + from.size()) {
        result.append(text, start, at - start).append(to);
    }
    text = std::move(result.append(text, start));
}

char* newCharArray(const std::string& text, size_t size) {
    char* array = new char[size]();
    wk_strlcpyA(array, text.c_str(), size);
    return array;
}

} // namespace

std::string ToLowerString(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ToUpperString(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

char* StringToNewCharArray(const std::string& text) {
    return newCharArray(text, wk_strnlenA(text.c_str(), text.size()) + 1);
}

char* CopyToNewCharArray(const std::string& text) {
    return newCharArray(text, text.size() + 1);
}

std::string StringFromBuffer(const char* buffer, int length) {
    if (!buffer || length < 1) {
        return {};
    }
    std::string text(buffer, static_cast<size_t>(length));
    std::erase(text, '\0');
    return text;
}

int CompareStringsNoCase(const std::string& a, const std::string& b) {
    const auto folded = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return std::ranges::equal(a, b, {}, folded, folded) ? 0 : 1;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.ends_with(suffix);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    replaceAll(text, from, to);
}

void ReplaceAllWide(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    replaceAll(text, from, to);
}

std::string EscapeBackslashes(const std::string& text) {
    std::string escaped = text;
    ReplaceAll(escaped, "\\", "\\\\");
    return escaped;
}

void RemoveCharacters(std::string& text, const std::string& set) {
    std::erase_if(text, [set](char c) { return set.find(c) != std::string::npos; });
}

void TrimString(std::string& text) {
    text = std::string(trimmed(text, [](char c) { return c == ' ' || c == '\t'; }));
}

std::string MaskXmlTagValue(const std::string& text, const std::string& tag, const std::string& mask) {
    if (tag.empty() || mask.empty()) {
        return text;
    }
    const std::string opening = FormatString("<%s>", tag.c_str());
    const std::string closing = FormatString("</%s>", tag.c_str());
    std::string masked;
    size_t copied = 0;
    for (size_t at = 0; (at = text.find(opening, copied)) != std::string::npos;) {
        const size_t valueStart = at + opening.size();
        const size_t valueEnd = text.find(closing, valueStart);
        if (valueEnd == std::string::npos) {
            break;
        }
        masked.append(text, copied, valueStart - copied).append(mask);
        copied = valueEnd;
    }
    return masked.append(text, copied);
}

std::string MaskXmlPasswords(const std::string& text) {
    return MaskXmlTagValue(text, "password", "****");
}

void TokenizeString(const std::string& text, std::list<std::string>& out, char delimiter) {
    std::list<std::string> pieces;
    SplitString(text, pieces, std::string(1, delimiter));
    for (const std::string& piece : pieces) {
        if (const auto token = trimmed(piece, [](unsigned char c) { return std::isspace(c); }); !token.empty()) {
            out.emplace_back(token);
        }
    }
}

void SplitString(const std::string& text, std::list<std::string>& out, const std::string& delimiter) {
    size_t start = 0;
    for (size_t at = 0; !delimiter.empty() && (at = text.find(delimiter, start)) != std::string::npos;) {
        out.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    if (start == 0 || start < text.size()) {
        out.push_back(text.substr(start));
    }
}

std::string FormatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatStringV(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatStringV(const char* format, va_list arguments) {
    if (!format) {
        return {};
    }
    va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);

    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    wk_vsnprintfA(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::wstring ToWideString(const std::string& text) {
    std::wstring wide(wk_mbstowcs_size(text.c_str()), L'\0');
    return wk_mbstowcs(wide.data(), text.c_str(), wide.size()) ? wide.substr(0, wide.size() - 1) : L"";
}

std::string ToNarrowString(const std::wstring& text) {
    std::string narrow(wk_wcstombs_size(text.c_str()), '\0');
    return wk_wcstombs(narrow.data(), text.c_str(), narrow.size()) ? narrow.substr(0, narrow.size() - 1) : "";
}

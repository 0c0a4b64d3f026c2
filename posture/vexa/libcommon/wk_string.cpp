// Byte-string primitives.
#include "wk_string.h"

#include "Owner.h"
#include "wk_list.h"
#include "wk_log.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <span>
#include <strings.h>

namespace {

/// Where a scan without a bound of its own stops.
constexpr size_t kLongestText = INT_MAX;

/// The characters of `text` without its terminator; none for null.
template <typename Char>
std::span<Char> characters(Char* text, size_t max = kLongestText) {
    return {text, wk_strnlenA(text, max)};
}

bool isGraphic(unsigned char c) {
    return c < 0x80 && std::isgraph(c);
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool isOneOf(const char* set, char c) {
    return set && std::strchr(set, c);
}

template <typename Predicate>
void eraseTrailing(char* text, Predicate shouldGo) {
    for (size_t length = characters(text).size(); length > 0 && shouldGo(text[length - 1]); --length) {
        text[length - 1] = '\0';
    }
}

} // namespace

size_t wk_strlcpyA(char* dst, const char* src, size_t size) {
    if (!src) {
        return 0;
    }
    const size_t length = strnlen(src, size == 0 ? kLongestText : size - 1);
    if (dst && size > 0) {
        std::memmove(dst, src, length);
        dst[length] = '\0';
    }
    return length;
}

size_t wk_strlcatA(char* dst, const char* src, size_t size) {
    const size_t used = wk_strnlenA(dst, size);
    if (!dst || !src || used == size) {
        return size;
    }
    const size_t wanted = used + strnlen(src, size);
    wk_strlcpyA(dst + used, src, size - used);
    return wanted;
}

size_t wk_vsnprintf_lenA(char* buf, size_t size, const char* format, va_list arguments) {
    if (!buf || size == 0 || !format) {
        return size;
    }
    const int length = std::vsnprintf(buf, size, format, arguments);
    buf[size - 1] = '\0';
    return length < 0 ? size : static_cast<size_t>(length);
}

size_t wk_vsnprintfA(char* buf, size_t size, const char* format, va_list arguments) {
    return std::min(wk_vsnprintf_lenA(buf, size, format, arguments), size);
}

size_t wk_snprintf_lenA(char* buf, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = wk_vsnprintf_lenA(buf, size, format, arguments);
    va_end(arguments);
    return length;
}

size_t wk_snprintfA(char* buf, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = wk_vsnprintfA(buf, size, format, arguments);
    va_end(arguments);
    return length;
}

size_t wk_strnlenA(const char* text, size_t max) {
    return text ? strnlen(text, max) : 0;
}

int wk_strcasecmpA(const char* a, const char* b) {
    return a && b ? strcasecmp(a, b) : -1;
}

int wk_strncasecmpA(const char* a, const char* b, size_t count) {
    return a && b ? strncasecmp(a, b, count) : -1;
}

int wk_string_not_empty(const char* text) {
    return wk_is_null_or_empty(text) ? 0 : -1;
}

int wk_string_is_digits(const char* text) {
    return text && text[std::strspn(text, "0123456789")] == '\0';
}

int wk_string_has_blank(const char* text) {
    return isOneOf(text, ' ');
}

char* wk_strtrimA(char* text) {
    const auto all = characters(text);
    const auto first = std::ranges::find_if(all, isGraphic);
    if (first == all.end()) {
        return nullptr;
    }
    eraseTrailing(text, [](char c) { return !isGraphic(c); });
    return &*first;
}

char* wk_strunquoteA(char* text) {
    if (text && isQuote(*text)) {
        ++text;
    }
    const auto rest = characters(text);
    if (rest.size() >= 2 && isQuote(rest.back())) {
        rest.back() = '\0';
    }
    return rest.empty() ? nullptr : text;
}

int wk_strtolowerA(char* dst, const char* src, size_t size) {
    if (!dst || !src || size == 0) {
        return WK_FAILURE;
    }
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    *std::ranges::transform(characters(src, size - 1), dst, lower).out = '\0';
    return WK_SUCCESS;
}

char* wk_strtok_rA(char* text, const char* delimiters, char** save) {
    return delimiters && save && (text || *save) ? strtok_r(text, delimiters, save) : nullptr;
}

char* wk_strreplace_char(char* text, int from, int to) {
    wk_strnreplace_char(text, kLongestText, from, to);
    return text;
}

void wk_strnreplace_char(char* text, size_t count, int from, int to) {
    std::ranges::replace(characters(text, count), static_cast<char>(from), static_cast<char>(to));
}

void wk_strip_line_end(char* text) {
    eraseTrailing(text, [](char c) { return c == '\r' || c == '\n'; });
}

void wk_protect_quoted_blanks(char* text, char replacement) {
    bool quoted = false;
    for (char& c : characters(text)) {
        if (c == '"') {
            quoted = !quoted;
            c = ' ';
        } else if (quoted && c == ' ') {
            c = replacement;
        }
    }
}

char* wk_split_command_line(char* line, int* argc, char** argv, int max) {
    constexpr char kProtectedBlank = 127;
    constexpr char kSeparators[] = " \t\r\n";
    if (!argc) {
        return nullptr;
    }
    *argc = 0;
    wk_protect_quoted_blanks(line, kProtectedBlank);

    char* save = nullptr;
    char* word = wk_strtok_rA(line, kSeparators, &save);
    for (; word && argv && *argc < max; word = wk_strtok_rA(nullptr, kSeparators, &save)) {
        argv[(*argc)++] = wk_strreplace_char(word, kProtectedBlank, ' ');
    }
    return word;
}

wk_list* wk_string_split_to_list(char* text, const char* delimiters, const char* escapes, const char* quotes) {
    if (!text) {
        return nullptr;
    }
    Owner<wk_list, wk_list_free> pieces{wk_list_create()};
    if (wk_list_append(pieces.get(), text) != WK_SUCCESS) {
        return nullptr;
    }
    char openQuote = '\0';
    bool escaped = false;
    for (char& c : characters(text)) {
        if (openQuote != '\0') {
            openQuote = c == openQuote ? '\0' : openQuote;
        } else if (escaped) {
            escaped = false;
        } else if (isOneOf(quotes, c)) {
            openQuote = c;
        } else if (isOneOf(escapes, c)) {
            escaped = true;
        } else if (isOneOf(delimiters, c)) {
            c = '\0';
            if (wk_list_append(pieces.get(), &c + 1) != WK_SUCCESS) {
                return nullptr;
            }
        }
    }
    return pieces.release();
}

wchar_t* wk_mbstowcs(wchar_t* dst, const char* src, size_t count) {
    return dst && src && count > 0 && std::mbstowcs(dst, src, count) == count - 1 ? dst : nullptr;
}

char* wk_wcstombs(char* dst, const wchar_t* src, size_t count) {
    return dst && src && count > 0 && std::wcstombs(dst, src, count) == count - 1 ? dst : nullptr;
}

// In both, a failed conversion measures SIZE_MAX, which the added one turns into 0.
size_t wk_mbstowcs_size(const char* src) {
    return src ? std::mbstowcs(nullptr, src, 0) + 1 : 0;
}

size_t wk_wcstombs_size(const wchar_t* src) {
    return src ? std::wcstombs(nullptr, src, 0) + 1 : 0;
}

const char* wk_CFStringToCharPtr(CFStringRef string, char* buf, size_t size) {
    if (!string) {
        return nullptr;
    }
    if (const char* own = CFStringGetCStringPtr(string, kCFStringEncodingUTF8)) {
        return own;
    }
    WK_LOG_TRACE("CFStringGetCStringPtr() failed. Trying CFStringGetCString().");
    if (!buf || !CFStringGetCString(string, buf, static_cast<CFIndex>(size), kCFStringEncodingUTF8)) {
        WK_LOG_ERROR("CFStringGetCString() failed.");
        return nullptr;
    }
    return buf;
}

int wk_CFStringToBuffer(CFStringRef string, char* buf, size_t size) {
    constexpr int kNotConverted = -2;
    const char* text = wk_CFStringToCharPtr(string, buf, size);
    if (!text) {
        return kNotConverted;
    }
    if (text != buf) {
        wk_strlcpyA(buf, text, size);
    }
    return WK_SUCCESS;
}

int wk_string_reserved() {
    return 0;
}

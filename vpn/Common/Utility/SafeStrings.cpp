// Bounded lengths, copies, searches and formatting.
#include "SafeStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

size_t safe_strnlenA(const char* text, size_t maximum) {
    return text ? strnlen(text, maximum) : 0;
}

size_t safe_strlcpyA(char* destination, const char* source, size_t size) {
    if (!source || size == 0) {
        return 0;
    }
    const size_t length = strnlen(source, size);
    if (destination) {
        const size_t copied = std::min(length, size - 1);
        std::memmove(destination, source, copied);
        destination[copied] = '\0';
    }
    return length;
}

size_t safe_strlcatA(char* destination, const char* source, size_t size) {
    const size_t held = safe_strnlenA(destination, size);
    if (!destination || !source || held == size) {
        return size;
    }
    const size_t added = strnlen(source, size);
    safe_strlcpyA(destination + held, source, size - held);
    return held + added;
}

const char* safe_strlcspnA(const char* text, const char* set, size_t maximum) {
    if (!text || !set) {
        return nullptr;
    }
    const size_t found = std::string_view(text, strnlen(text, maximum)).find_first_of(set);
    return found == std::string_view::npos ? nullptr : text + found;
}

size_t safe_vsnprintfA(char* buffer, size_t size, const char* format, va_list arguments) {
    if (!buffer || size == 0 || !format) {
        return size;
    }
    const int needed = std::vsnprintf(buffer, size, format, arguments);
    buffer[size - 1] = '\0';
    return needed < 0 ? size : static_cast<size_t>(needed);
}

size_t safe_snprintfA(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t needed = safe_vsnprintfA(buffer, size, format, arguments);
    va_end(arguments);
    return needed;
}

// Dates as text through ICU, in the root locale and the default time zone.
#include "CFObjects.h"

#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <unicode/udat.h>
#include <unicode/ustring.h>

namespace {

/// What CoreFoundation means by a formatter without locale.
constexpr char kRootLocale[] = "";
constexpr double kMillisPerSecond = 1000;

struct CloseFormat {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using UniqueFormat = std::unique_ptr<UDateFormat, CloseFormat>;

/// The text that `fill(buffer, capacity, status)` writes, which returns the length that it needs. Nothing on a failure.
template <typename Char, typename Fill>
std::optional<std::basic_string<Char>> filled(Fill fill) {
    std::basic_string<Char> text(64, Char{});
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = fill(text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
        text.resize(static_cast<size_t>(length));
        status = U_ZERO_ERROR;
        length = fill(text.data(), length, &status);
    }
    if (U_FAILURE(status) || length < 0) {
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<std::u16string> toUtf16(std::string_view utf8) {
    if (utf8.size() > INT32_MAX) {
        return std::nullopt;
    }
    return filled<char16_t>([&](UChar* out, int32_t capacity, UErrorCode* status) {
        int32_t length = 0;
        u_strFromUTF8(out, capacity, &length, utf8.data(), static_cast<int32_t>(utf8.size()), status);
        return length;
    });
}

std::optional<std::string> toUtf8(std::u16string_view utf16) {
    return filled<char>([&](char* out, int32_t capacity, UErrorCode* status) {
        int32_t length = 0;
        u_strToUTF8(out, capacity, &length, utf16.data(), static_cast<int32_t>(utf16.size()), status);
        return length;
    });
}

} // namespace

struct CFDateFormatterObject : CFObject {
    explicit CFDateFormatterObject(UniqueFormat icuFormat)
        : CFObject(Type::DateFormatter), format(std::move(icuFormat)) {}

    UniqueFormat format;
};

CFDateFormatterRef CFDateFormatterCreate(CFAllocatorRef, CFLocaleRef, CFDateFormatterStyle, CFDateFormatterStyle) {
    UErrorCode status = U_ZERO_ERROR;
    UniqueFormat format{udat_open(UDAT_PATTERN, UDAT_PATTERN, kRootLocale, nullptr, -1, u"", 0, &status)};
    if (U_FAILURE(status) || !format) {
        return nullptr;
    }
    // As CoreFoundation's: a text that names no real day or time is refused.
    udat_setLenient(format.get(), false);
    return platform::makeObject<CFDateFormatterObject>(std::move(format)).release();
}

void CFDateFormatterSetFormat(CFDateFormatterRef formatter, CFStringRef pattern) {
    if (!formatter || !pattern) {
        return;
    }
    if (const auto utf16 = toUtf16(pattern->text)) {
        udat_applyPattern(formatter->format.get(), false, utf16->data(), static_cast<int32_t>(utf16->size()));
    }
}

CFStringRef CFDateFormatterCreateStringWithDate(CFAllocatorRef, CFDateFormatterRef formatter, CFDateRef date) {
    // ICU writes nothing, and reports nothing, for a time beyond its calendar.
    if (!formatter || !date || !platform::hasFourDigitYear(date->time)) {
        return nullptr;
    }
    const UDate milliseconds = std::round((date->time + kCFAbsoluteTimeIntervalSince1970) * kMillisPerSecond);
    const auto text = filled<char16_t>([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return udat_format(formatter->format.get(), milliseconds, out, capacity, nullptr, status);
    });
    auto utf8 = text ? toUtf8(*text) : std::nullopt;
    return utf8 ? platform::makeString(std::move(*utf8)).release() : nullptr;
}

CFDateRef CFDateFormatterCreateDateFromString(CFAllocatorRef allocator, CFDateFormatterRef formatter, CFStringRef text,
                                              CFRange* range) {
    if (!formatter || !text || range) {
        return nullptr;
    }
    const auto utf16 = toUtf16(text->text);
    if (!utf16) {
        return nullptr;
    }
    const auto length = static_cast<int32_t>(utf16->size());
    UErrorCode status = U_ZERO_ERROR;
    int32_t end = 0;
    const UDate milliseconds = udat_parse(formatter->format.get(), utf16->data(), length, &end, &status);
    if (U_FAILURE(status) || end != length) {
        return nullptr;
    }
    return CFDateCreate(allocator, milliseconds / kMillisPerSecond - kCFAbsoluteTimeIntervalSince1970);
}

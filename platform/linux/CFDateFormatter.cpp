// Unicode date patterns with numeric fields.
#include "CFObjects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>

namespace {

using platform::kTmYearBase;

constexpr int kFirstTwoDigitYear = 1950;
constexpr size_t kMillisecondDigits = 3;
constexpr std::string_view kDigits = "0123456789";

struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

constexpr std::pair<char, int LocalTime::*> kFields[] = {
    {'y', &LocalTime::year},   {'M', &LocalTime::month},  {'d', &LocalTime::day},         {'H', &LocalTime::hour},
    {'m', &LocalTime::minute}, {'s', &LocalTime::second}, {'S', &LocalTime::millisecond},
};

/// A field and its number of digits, or one character that stands for itself.
struct Token {
    int LocalTime::*field = nullptr;
    size_t width = 0;
    char literal = '\0';

    bool isTwoDigitYear() const { return field == &LocalTime::year && width == 2; }
    bool isFraction() const { return field == &LocalTime::millisecond; }
};

using Pattern = std::vector<Token>;

bool isLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

std::optional<Pattern> compile(std::string_view text) {
    Pattern pattern;
    for (bool quoted = false; !text.empty();) {
        const char first = text.front();
        size_t length = 1;
        if (text.starts_with("''")) {
            pattern.push_back({.literal = first});
            length = 2;
        } else if (first == '\'') {
            quoted = !quoted;
        } else if (quoted || !isLetter(first)) {
            pattern.push_back({.literal = first});
        } else {
            length = std::min(text.find_first_not_of(first), text.size());
            const auto* known = std::ranges::find_if(kFields, [&](const auto& row) { return row.first == first; });
            const bool monthName = first == 'M' && length > 2;
            if (known == std::end(kFields) || monthName) {
                return std::nullopt;
            }
            pattern.push_back({.field = known->second, .width = length});
        }
        text.remove_prefix(length);
    }
    return pattern;
}

std::string padded(int value, size_t width) {
    const std::string digits = std::to_string(value);
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

std::string format(const Token& token, const LocalTime& time) {
    if (!token.field) {
        return {token.literal};
    }
    if (token.isFraction()) {
        std::string digits = padded(time.millisecond, kMillisecondDigits);
        digits.resize(token.width, '0');
        return digits;
    }
    return padded(token.isTwoDigitYear() ? time.year % 100 : time.*token.field, token.width);
}

/// Takes the token's text from the start of `text`.
bool parse(const Token& token, std::string_view& text, LocalTime& time) {
    if (!token.field) {
        const bool found = text.starts_with(token.literal);
        text.remove_prefix(found ? 1 : 0);
        return found;
    }
    // A field of one letter has as many digits as its value needs.
    const size_t available = std::min(text.find_first_not_of(kDigits), text.size());
    const size_t length = token.width == 1 ? available : token.width;
    if (length == 0 || length > available) {
        return false;
    }
    std::string digits{text.substr(0, length)};
    text.remove_prefix(length);
    if (token.isFraction()) {
        digits.resize(kMillisecondDigits, '0');
    }
    int& value = time.*token.field;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc{}) {
        return false;
    }
    if (token.isTwoDigitYear()) {
        value = kFirstTwoDigitYear + (value + 100 - kFirstTwoDigitYear % 100) % 100;
    }
    return true;
}

std::optional<LocalTime> toLocalTime(CFAbsoluteTime time) {
    if (!platform::hasFourDigitYear(time)) {
        return std::nullopt;
    }
    const double milliseconds = std::round((time + kCFAbsoluteTimeIntervalSince1970) * 1000);
    const double wholeSeconds = std::floor(milliseconds / 1000);
    const auto seconds = static_cast<time_t>(wholeSeconds);
    tm local{};
    if (!localtime_r(&seconds, &local)) {
        return std::nullopt;
    }
    return LocalTime{.year = local.tm_year + kTmYearBase,
                     .month = local.tm_mon + 1,
                     .day = local.tm_mday,
                     .hour = local.tm_hour,
                     .minute = local.tm_min,
                     .second = local.tm_sec,
                     .millisecond = static_cast<int>(milliseconds - wholeSeconds * 1000)};
}

std::optional<CFAbsoluteTime> fromLocalTime(const LocalTime& time) {
    tm local{};
    local.tm_year = time.year - kTmYearBase;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    local.tm_isdst = -1;
    if (!platform::isRealTime(local)) {
        return std::nullopt;
    }
    return static_cast<double>(mktime(&local)) - kCFAbsoluteTimeIntervalSince1970 + time.millisecond / 1000.0;
}

} // namespace

struct CFDateFormatterObject : CFObject {
    CFDateFormatterObject() : CFObject(Type::DateFormatter) {}

    /// Nothing when it has a field that we do not know.
    std::optional<Pattern> pattern{std::in_place};
};

CFDateFormatterRef CFDateFormatterCreate(CFAllocatorRef, CFLocaleRef, CFDateFormatterStyle, CFDateFormatterStyle) {
    return platform::makeObject<CFDateFormatterObject>().release();
}

void CFDateFormatterSetFormat(CFDateFormatterRef formatter, CFStringRef pattern) {
    if (formatter && pattern) {
        formatter->pattern = compile(pattern->text);
    }
}

CFStringRef CFDateFormatterCreateStringWithDate(CFAllocatorRef, CFDateFormatterRef formatter, CFDateRef date) {
    const std::optional<LocalTime> time = date ? toLocalTime(date->time) : std::nullopt;
    if (!formatter || !formatter->pattern || !time) {
        return nullptr;
    }
    std::string text;
    for (const Token& token : *formatter->pattern) {
        text += format(token, *time);
    }
    return platform::makeString(std::move(text)).release();
}

CFDateRef CFDateFormatterCreateDateFromString(CFAllocatorRef allocator, CFDateFormatterRef formatter, CFStringRef text,
                                              CFRange* range) {
    if (!formatter || !formatter->pattern || !text || range) {
        return nullptr;
    }
    std::string_view rest = text->text;
    LocalTime local;
    if (!std::ranges::all_of(*formatter->pattern, [&](const Token& token) { return parse(token, rest, local); })) {
        return nullptr;
    }
    const std::optional<CFAbsoluteTime> time = rest.empty() ? fromLocalTime(local) : std::nullopt;
    return time ? CFDateCreate(allocator, *time) : nullptr;
}

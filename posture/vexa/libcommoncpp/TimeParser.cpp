// ParseTimeString: reads a time by a format.
#include "StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <span>

namespace {

constexpr std::string_view kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
constexpr size_t kAbbreviated = 3;
constexpr size_t kInFull = std::string_view::npos;

bool isSpace(unsigned char c) {
    return std::isspace(c) != 0;
}

/// The format that a conversion stands for, or null.
const char* expansionOf(char conversion) {
    switch (conversion) {
    case 'D':
        return "%m/%d/%y";
    case 'R':
        return "%H:%M";
    case 'r':
        return "%I:%M:%S %p";
    case 'T':
    case 'X':
        return "%H:%M:%S";
    case 'x':
        return "%Y:%m:%d";
    default:
        return nullptr;
    }
}

/// Sets the day of the year from a week number and the weekday read before it.
void setWeek(tm& time, char conversion, long long week) {
    const bool fromMonday = conversion == 'W';
    const int offset = (time.tm_year <= 70 ? 3 : 0) + (conversion == 'U' ? 1 : 0);
    const long long day = 7 * week - offset + (fromMonday ? (time.tm_wday + 6LL) % 7 : time.tm_wday);
    time.tm_yday = static_cast<int>(std::max(day, 0LL));
    if (day < 0) {
        time.tm_wday = fromMonday ? offset + 1 : offset;
    }
}

/// Stores the number `n` as `conversion` asks.
void setNumber(tm& time, char conversion, long long n) {
    const auto set = [](int& field, long long value) { field = static_cast<int>(value); };
    switch (conversion) {
    case 'C':
        return set(time.tm_year, n * 100 - 1900);
    case 'd':
    case 'e':
        return set(time.tm_mday, n);
    case 'H':
    case 'k':
        return set(time.tm_hour, n);
    case 'I':
    case 'l':
        return set(time.tm_hour, n == 12 ? 0 : n);
    case 'j':
        return set(time.tm_yday, n - 1);
    case 'M':
        return set(time.tm_min, n);
    case 'm':
        return set(time.tm_mon, n - 1);
    case 'S':
        return set(time.tm_sec, n);
    case 'u':
        return set(time.tm_wday, n % 7);
    case 'w':
        return set(time.tm_wday, n);
    case 'Y':
        return set(time.tm_year, n - 1900);
    case 'y':
        return set(time.tm_year, n > 69 ? n : n + 100);
    default:
        return setWeek(time, conversion, n);
    }
}

class TimeParser {
public:
    TimeParser(const char* input, tm& time) : m_input(input), m_time(time) {}

    const char* position() const { return m_input; }

    bool parse(const char* format) {
        while (*m_input != '\0' && *format != '\0') {
            const char wanted = *format++;
            if (isSpace(wanted)) {
                skipSpaces();
            } else if (!(wanted == '%' ? convert(takeConversion(format)) : consume({&wanted, 1}))) {
                return false;
            }
        }
        return true;
    }

private:
    /// Reads what follows a "%" in the format. A format that ends there asks for a "%".
    static char takeConversion(const char*& format) {
        if (*format == 'E' || *format == 'O') {
            ++format;
        }
        return *format == '\0' ? '%' : *format++;
    }

    bool convert(char conversion) {
        if (const char* expansion = expansionOf(conversion)) {
            return parse(expansion);
        }
        if (std::string_view("CdeHkIljMmSUuVWwYy").find(conversion) != std::string_view::npos) {
            return readNumber(conversion);
        }
        switch (conversion) {
        case '%':
            return consume("%");
        case 'n':
            return consume("\n");
        case 't':
            return consume("\t");
        case 'A':
            return readName(kWeekdays, kInFull, m_time.tm_wday);
        case 'a':
            return readName(kWeekdays, kAbbreviated, m_time.tm_wday);
        case 'B':
            return readName(kMonths, kInFull, m_time.tm_mon);
        case 'b':
        case 'h':
            return readName(kMonths, kAbbreviated, m_time.tm_mon);
        case 'p':
            return readHalfOfDay();
        case 'c':
        case 'Z':
            return false;
        default:
            return *m_input++ == '%' || consume({&conversion, 1});
        }
    }

    void skipSpaces() {
        while (isSpace(*m_input)) {
            ++m_input;
        }
    }

    bool consume(std::string_view text) {
        if (!std::string_view(m_input).starts_with(text)) {
            return false;
        }
        m_input += text.size();
        return true;
    }

    bool readNumber(char conversion) {
        char* end = nullptr;
        const long number = std::strtol(m_input, &end, 10);
        if (end == m_input) {
            return false;
        }
        m_input = end;
        setNumber(m_time, conversion, std::clamp<long>(number, INT_MIN, INT_MAX));
        return true;
    }

    bool readName(std::span<const std::string_view> names, size_t length, int& index) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (consume(names[i].substr(0, length))) {
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    bool readHalfOfDay() {
        if (consume("pm")) {
            m_time.tm_hour = static_cast<int>(m_time.tm_hour + 12LL);
            return true;
        }
        return consume("am");
    }

    const char* m_input;
    tm& m_time;
};

} // namespace

const char* ParseTimeString(const char* input, const char* format, tm* out) {
    if (!input || !format || !out) {
        return nullptr;
    }
    TimeParser parser{input, *out};
    return parser.parse(format) ? parser.position() : nullptr;
}

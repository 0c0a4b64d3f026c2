// Level names, time stamps and the layout of a log line.
#include "wk_log_format.h"

#include "Posix.h"
#include "wk_log.h"
#include "wk_string.h"
#include "wk_sys.h"
#include "wk_thread.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace {

struct LevelName {
    const char* name;
    uint32_t level;
};

constexpr LevelName kLevelNames[] = {
    {"off", WK_LEVEL_OFF},         {"error", WK_LEVEL_ERROR},     {"warn", WK_LEVEL_WARN},
    {"info", WK_LEVEL_INFO},       {"debug", WK_LEVEL_DEBUG},     {"trace", WK_LEVEL_TRACE},
    {"encrypt", WK_LEVEL_ENCRYPT}, {"verbose", WK_LEVEL_VERBOSE}, {"all", WK_LEVEL_ALL},
};

constexpr size_t kTimestampSize = 29;

/// The time stamp of one second, of which only the milliseconds change from line to line.
/// Breaking the time down for each line would cost as much as writing it.
class SecondStamp {
public:
    /// Empty when the time cannot be formatted.
    std::string_view at(uint64_t milliseconds) {
        const auto second = static_cast<time_t>(milliseconds / 1000);
        if (second != m_second && !format(second)) {
            return {};
        }
        char* digits = m_text + m_fractionStart;
        digits[0] = static_cast<char>('0' + milliseconds / 100 % 10);
        digits[1] = static_cast<char>('0' + milliseconds / 10 % 10);
        digits[2] = static_cast<char>('0' + milliseconds % 10);
        return m_text;
    }

private:
    bool format(time_t second) {
        tm local{};
        char dayAndTime[kTimestampSize];
        char year[5];
        if (wk_localtime(&second, &local) != WK_SUCCESS ||
            strftime(dayAndTime, sizeof dayAndTime, "%a %b %d %H:%M:%S", &local) == 0 ||
            strftime(year, sizeof year, "%Y", &local) == 0) {
            return false;
        }
        wk_snprintfA(m_text, sizeof m_text, "%s.000 %s", dayAndTime, year);
        m_fractionStart = std::strlen(dayAndTime) + 1;
        m_second = second;
        return true;
    }

    time_t m_second = -1;
    size_t m_fractionStart = 0;
    char m_text[kTimestampSize + sizeof ".000 2026"] = ""; // The host's locale may have longer names.
};

} // namespace

LogLine::LogLine(std::string_view application, const LogOrigin& origin, std::string_view message) {
    thread_local constinit SecondStamp stamp;
    append("[");
    append(stamp.at(wk_get_time_ms()).substr(0, kTimestampSize - 1));
    append("][");
    append(application);
    append("]");

    m_headerStart = m_length;
    append("Function: ");
    append(origin.function);
    append(" Thread Id: 0x");
    appendNumber(static_cast<uint32_t>(platform::threadNumber(wk_thread_self())), 16);
    append(" File: ");
    append(origin.file);
    append(" Line: ");
    appendNumber(origin.line, 10);
    append(" Level: ");
    append(wk_log_level_name(origin.level));
    append(" :: ");

    m_chunkStart = m_length;
    append(message);
    m_text[m_length] = '\0';
}

void LogLine::append(std::string_view text) {
    m_length += text.copy(m_text + m_length, kSize - 1 - m_length);
}

void LogLine::appendNumber(long long number, int base) {
    char digits[24];
    char* end = std::to_chars(std::begin(digits), std::end(digits), number, base).ptr;
    std::transform(digits, end, digits, [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
    append({digits, end});
}

int wk_log_timestamp(uint64_t milliseconds, char* out, size_t size, size_t* written) {
    SecondStamp stamp;
    const std::string_view text = stamp.at(milliseconds);
    if (!out || size == 0 || text.empty()) {
        return WK_FAILURE;
    }
    const size_t length = wk_strlcpyA(out, text.data(), std::min(size, kTimestampSize));
    if (written) {
        *written = length;
    }
    return WK_SUCCESS;
}

uint32_t wk_log_level_from_name(const char* name) {
    const auto* row = std::ranges::find(kLevelNames, std::string_view(name ? name : ""), &LevelName::name);
    return row == std::end(kLevelNames) ? 0 : row->level;
}

const char* wk_log_level_name(uint32_t level) {
    const auto* row = std::ranges::find(kLevelNames, level & WK_LEVEL_ALL, &LevelName::level);
    return row == std::end(kLevelNames) ? "" : row->name;
}

int wk_log_is_single_level(uint32_t value) {
    return wk_result(std::popcount(value) <= 1);
}

uint32_t wk_log_mask_up_to(uint32_t level) {
    if (std::has_single_bit(level)) {
        return level | (level - 1);
    }
    return level == WK_LEVEL_ALL ? level : 0;
}

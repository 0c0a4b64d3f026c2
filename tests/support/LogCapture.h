// What the posture logger was given during a test.
#pragma once

#include "LogPlaces.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A line of the log file or a record of the system log, reduced to what tests compare:
/// "warn wk_url_getport: No matching bracket for ipv6 url". Any other text is returned as it is.
inline std::string logRecord(std::string_view line) {
    const auto between = [&](std::string_view before, std::string_view after) {
        const size_t start = line.find(before) + before.size();
        return std::string(line.substr(start, line.find(after, start) - start));
    };
    const size_t separator = line.find(" :: ");
    if (separator == line.npos) {
        return std::string(line);
    }
    return between(" Level: ", " :: ") + " " + between("Function: ", " Thread Id: ") + ": " +
           std::string(line.substr(separator + 4));
}

/// Where a line of the log file or a record of the system log says it comes from; nothing for any other text.
inline std::optional<LogPlace> logPlace(std::string_view line) {
    const auto between = [&](std::string_view before, std::string_view after) {
        const size_t start = std::min(line.find(before) + before.size(), line.size());
        return std::string(line.substr(start, line.find(after, start) - start));
    };
    if (line.find(" :: ") == line.npos) {
        return std::nullopt;
    }
    return LogPlace{.function = between("Function: ", " Thread Id: "),
                    .file = between(" File: ", " Line: "),
                    .line = std::stoul(between(" Line: ", " Level: "))};
}

/// While it lives, the posture logger writes every level of every thread to a temporary file.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    /// The records so far, each in the form of `logRecord`.
    std::vector<std::string> records() const;
    /// The same, and forgets them.
    std::vector<std::string> take();
    /// Where the records not yet taken say they come from.
    std::vector<LogPlace> places() const;

private:
    std::string m_path;
    size_t m_taken = 0;
};

} // namespace test

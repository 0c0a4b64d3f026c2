/*
 * Installs a logger that keeps what the program logs in memory, shortened to a stable form that
 * tests can compare. Backend receives each message, reduces it to one record and, for the debug
 * kinds, also notes the function, file and line it came from. Both lists belong to AppLogCapture
 * and are guarded by its mutex, so they may be read while other threads log.
 */
#include "AppLogCapture.h"

#include "AppLog.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace test {
namespace {

std::string wordFor(Logging::DebugImportance importance) {
    switch (static_cast<char>(importance)) {
    case 'E':
        return "error";
    case 'W':
        return "warn";
    case 'I':
        return "info";
    case 'T':
        return "trace";
    default:
        return "?";
    }
}

// Drops the file and line, which change with unrelated edits. "Function: f\nFile: a.cpp\nLine:
// 12\nhello" becomes "f: hello"; a return code record reads like "f: g gave 0x5 (bad) hello".
std::string reduce(Logging::MessageID id, std::string_view text) {
    if (id != Logging::MID_DEBUG_MESSAGE && id != Logging::MID_DEBUG_RETURN_CODE) {
        return std::string(text);
    }
    // Cuts the text up to and including the field and its end mark, so fields must be asked for in
    // the order in which they stand.
    const auto takeBetween = [&](std::string_view before, std::string_view after) {
        text.remove_prefix(text.find(before) + before.size());
        const std::string field{text.substr(0, text.find(after))};
        // When the end mark is missing the field runs to the end of the text, and the minimum
        // keeps the cut within it.
        text.remove_prefix(std::min(field.size() + after.size(), text.size()));
        return field;
    };
    std::string record = takeBetween("Function: ", "\n") + ": ";
    takeBetween("Line: ", "\n");
    if (id == Logging::MID_DEBUG_RETURN_CODE) {
        record += takeBetween("Invoked Function: ", "\n");
        record += " gave " + takeBetween("(", ")");
        record += " (" + takeBetween("Description: ", "\n");
        record += text.empty() ? ")" : ") ";
    }
    return record.append(text);
}

/// Records of the other kinds name no place.
std::optional<LogPlace> placeOf(Logging::MessageID id, std::string_view text) {
    if (id != Logging::MID_DEBUG_MESSAGE && id != Logging::MID_DEBUG_RETURN_CODE) {
        return std::nullopt;
    }
    // Both open with "Function: %s\nFile: %s\nLine: %d\n".
    const auto field = [&](std::string_view name) {
        text.remove_prefix(std::min(text.find(name) + name.size(), text.size()));
        const std::string value{text.substr(0, text.find('\n'))};
        text.remove_prefix(value.size());
        return value;
    };
    // Initializers in braces run from left to right, which matters because `field` consumes the
    // text as it goes.
    LogPlace place{.function = field("Function: "), .file = field("File: ")};
    place.line = std::stoul(field("Line: "));
    return place;
}

} // namespace

class AppLogCapture::Backend : public ILogger {
public:
    explicit Backend(AppLogCapture& capture) : m_capture(capture) {}

    uint32_t Log(Logging::Severity, const char* text, const char*, Logging::MessageID id,
                 Logging::DebugImportance importance) override {
        const std::lock_guard lock{m_capture.m_mutex};
        m_capture.m_records.push_back(wordFor(importance) + " " + reduce(id, text));
        // Other kinds add a record but no place, so an index into one list doesn't fit the other.
        if (std::optional<LogPlace> place = placeOf(id, text)) {
            m_capture.m_places.push_back(std::move(*place));
        }
        return 0;
    }

private:
    AppLogCapture& m_capture;
};

AppLogCapture::AppLogCapture() {
    EXPECT_FALSE(CAppLog::HasLogger());
    long result = 0;
    m_frame = std::make_unique<CAppLog>(result, "test", new Backend(*this));
    // Discards whatever was logged while the logger was being set up, so a test starts with empty
    // lists.
    take();
}

AppLogCapture::~AppLogCapture() = default;

std::vector<std::string> AppLogCapture::records() const {
    const std::lock_guard lock{m_mutex};
    return m_records;
}

std::vector<std::string> AppLogCapture::take() {
    const std::lock_guard lock{m_mutex};
    m_places.clear();
    // Hands the records over and leaves an empty list, under the same lock that clears the places,
    // so no message can slip in between.
    return std::exchange(m_records, {});
}

std::vector<LogPlace> AppLogCapture::places() const {
    const std::lock_guard lock{m_mutex};
    return m_places;
}

} // namespace test

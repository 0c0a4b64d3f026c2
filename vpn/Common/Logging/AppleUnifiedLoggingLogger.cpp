// Writes records to the unified log, in pieces that it does not cut short.
#include "AppleUnifiedLoggingLogger.h"

#include "ReturnCodes.h"

#include <algorithm>
#include <string>
#include <string_view>

using Logging::DebugImportance;
using Logging::Severity;

namespace {

// Sends each record to one os_log object that is chosen at construction and kept until
// destruction. Log maps severity and importance to a log type, leaves early if that type is
// disabled, and then writes the text chunk by chunk. The object is not changed after construction,
// and each call builds its records in a local string.
constexpr char kSubsystem[] = "com.orvent.brolly.vpn";
constexpr size_t kChunkLength = 1000;

/// Takes the next chunk off `text`. It ends between two words if it can, and their separator is dropped.
std::string_view takeChunk(std::string_view& text) {
    const std::string_view chunk = text.substr(0, kChunkLength);
    // Only a text over 1000 characters is cut at a separator. If the last one is at index 990, the
    // chunk has 990 characters and the rest starts at 991; without one, all 1000 go.
    const size_t separator = text.size() > kChunkLength ? chunk.find_last_of(" \n") : chunk.npos;
    text.remove_prefix(separator == chunk.npos ? chunk.size() : separator + 1);
    return chunk.substr(0, separator);
}

} // namespace

CAppleUnifiedLoggingLogger::CAppleUnifiedLoggingLogger(const char* category)
    : m_log(category ? os_log_create(kSubsystem, category) : nullptr) {
    if (!m_log) {
        m_log = OS_LOG_DEFAULT;
        if (os_log_type_enabled(m_log, OS_LOG_TYPE_FAULT)) {
            os_log_with_type(m_log, OS_LOG_TYPE_FAULT, "Orvent Brolly failed to create custom log object.");
        }
    }
}

CAppleUnifiedLoggingLogger::~CAppleUnifiedLoggingLogger() {
    // The default log is not owned, so only an object from os_log_create is released.
    if (m_log != OS_LOG_DEFAULT) {
        os_release(m_log);
    }
}

uint32_t CAppleUnifiedLoggingLogger::Log(Severity severity, const char* text, const char* /*messageName*/,
                                         Logging::MessageID /*id*/, DebugImportance importance) {
    if (!text) {
        return GLOBAL_ERROR_BAD_PARAMETER;
    }
    const os_log_type_t type = getLevel(severity, importance);
    if (!os_log_type_enabled(m_log, type)) {
        return 0;
    }
    std::string record;
    // The step sets the opening arrow, so the first record has none. 2500 characters without a
    // blank give three records of 1000, 1000 and 500; an empty text gives none.
    for (std::string_view rest = text; !rest.empty(); record = "<-- ") {
        record += takeChunk(rest);
        if (!rest.empty()) {
            record += " -->";
        }
        std::ranges::replace(record, '\n', ' ');
        // Without the public marker the system would redact the string.
        os_log_with_type(m_log, type, "%{public}s", record.c_str());
    }
    return 0;
}

os_log_type_t CAppleUnifiedLoggingLogger::getLevel(Severity severity, DebugImportance importance) {
    if (severity < Severity::Error) {
        return OS_LOG_TYPE_FAULT;
    }
    if (severity == Severity::Error || (severity >= Severity::Debug && importance == DebugImportance::Error)) {
        return OS_LOG_TYPE_ERROR;
    }
    return OS_LOG_TYPE_DEFAULT;
}

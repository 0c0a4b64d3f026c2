// The back end that writes to the unified log.
#pragma once

#include "LoggingTypes.h"

#include <os/log.h>

class VEXA_API CAppleUnifiedLoggingLogger : public ILogger {
public:
    /// Logs under the suite's subsystem and `category`; to the default log when the system refuses that.
    explicit CAppleUnifiedLoggingLogger(const char* category);
    CAppleUnifiedLoggingLogger(const CAppleUnifiedLoggingLogger&) = delete;
    CAppleUnifiedLoggingLogger& operator=(const CAppleUnifiedLoggingLogger&) = delete;
    ~CAppleUnifiedLoggingLogger() override;

    /// Writes `text` on one line, in chunks of at most 1000 characters that arrows link. Name and id are left out.
    uint32_t Log(Logging::Severity severity, const char* text, const char* messageName, Logging::MessageID id,
                 Logging::DebugImportance importance) override;

    /// The type of a record. The importance matters for debug messages only.
    static os_log_type_t getLevel(Logging::Severity severity, Logging::DebugImportance importance);

private:
    os_log_t m_log;
};

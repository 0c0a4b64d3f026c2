// The vocabulary of the logging frame, and the interface of its back ends.
#pragma once

#include "Export.h"

#include <cstdint>

namespace Logging {

/// Fixed for each message, and numbered as in syslog.
enum class Severity : uint32_t { Emergency, Alert, Critical, Error, Warning, Notice, Information, Debug };

/// Chosen by the caller for each record.
enum class DebugImportance { Error = 'E', Warning = 'W', Information = 'I', Trace = 'T' };

using MessageID = uint32_t;

enum : MessageID {
#define MESSAGE(id, name, severity, format) name = (id),
#include "LogMessageRows.h"
#undef MESSAGE
};

} // namespace Logging

class VEXA_API ILogger {
public:
    /// Writes one record, whose texts are valid only during the call. Returns 0 or a suite code.
    /// [any thread, several at once]
    virtual uint32_t Log(Logging::Severity severity, const char* text, const char* messageName, Logging::MessageID id,
                         Logging::DebugImportance importance) = 0;
    virtual ~ILogger() = default;
};

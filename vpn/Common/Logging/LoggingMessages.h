// The message table: the name, severity and format that belong to a message id. It is constant. [any thread]
#pragma once

#include "LoggingTypes.h"

struct LogMessageEntry {
    const char* name;
    Logging::Severity severity;
    const char* format;
};

/// One run of consecutive ids.
struct LogMessageSet {
    const LogMessageEntry* entries;
    Logging::MessageID firstId;
    uint64_t count;
};

class VEXA_API CLoggingMessages {
public:
    /// Never null: an id that no set holds gives the entry "UNKNOWN", whose format is empty.
    static const LogMessageEntry* GetLogMessage(Logging::MessageID id);

    /// All sets, by ascending id.
    static const LogMessageSet* getTables(unsigned long& count);
};

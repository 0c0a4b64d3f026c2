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

    // The entries of one set, which is named by its first id.

    static const LogMessageEntry* get_message_set_0(unsigned long& count);
    static const LogMessageEntry* get_message_set_101(unsigned long& count);
    static const LogMessageEntry* get_message_set_201(unsigned long& count);
    static const LogMessageEntry* get_message_set_301(unsigned long& count);
    static const LogMessageEntry* get_message_set_400(unsigned long& count);
    static const LogMessageEntry* get_message_set_2000(unsigned long& count);
    static const LogMessageEntry* get_message_set_3000(unsigned long& count);
    static const LogMessageEntry* get_message_set_4000(unsigned long& count);
    static const LogMessageEntry* get_message_set_5000(unsigned long& count);
    static const LogMessageEntry* get_message_set_5900(unsigned long& count);
    static const LogMessageEntry* get_message_set_6100(unsigned long& count);
    static const LogMessageEntry* get_message_set_6200(unsigned long& count);
    static const LogMessageEntry* get_message_set_6300(unsigned long& count);
    static const LogMessageEntry* get_message_set_7000(unsigned long& count);
};

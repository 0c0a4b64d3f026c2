// The logging frame of the suite's common classes. It fills a format of the message table and hands the text to a back
// end, which exists while some component holds a CAppLog; until then every record is dropped.
//
// Any thread may log, and takes no lock for it. So the back end may be created, replaced or released only while no
// other thread logs.
#pragma once

#include "AppLogCustomConfig.h"
#include "ErrorTables.h"
#include "LoggingTypes.h"
#include "ReturnCodes.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

class CManualLock;

/// Where a record comes from: an operation, and the line in it that logs or that calls a helper to log for it. A helper
/// that logs takes one first, and its caller passes `__func__`: the file and line are those of the call.
struct LogSite {
    // Implicit, so that a call reads `helper(__func__, ...)`. The builtins are those behind std::source_location, which
    // not every compiler of ours has yet.
    LogSite(const char* operation, const char* sourceFile = __builtin_FILE(), unsigned sourceLine = __builtin_LINE())
        : function(operation), file(sourceFile), line(sourceLine) {}

    const char* function;
    const char* file;
    unsigned line;
};

/// `importance` is a DebugImportance's name.
#define APP_LOG_AT(site, importance, ...)                                                                     \
    CAppLog::LogDebugMessage((site).function, (site).file, (site).line, Logging::DebugImportance::importance, \
                             __VA_ARGS__)
#define APP_LOG_RETURN_CODE_AT(site, invoked, code, ...)                                                        \
    CAppLog::LogReturnCode((site).function, (site).file, (site).line, Logging::DebugImportance::Error, invoked, \
                           static_cast<uint32_t>(code), __VA_ARGS__)

#define APP_LOG_ERROR(...) APP_LOG_AS(__func__, Error, __VA_ARGS__)
#define APP_LOG_WARN(...) APP_LOG_AS(__func__, Warning, __VA_ARGS__)
#define APP_LOG_INFO(...) APP_LOG_AS(__func__, Information, __VA_ARGS__)
/// For code whose records belong to the operation `function`, such as a lambda in it. A helper that serves several
/// operations takes a LogSite instead, so that its records name the line that called it.
#define APP_LOG_AS(function, importance, ...) \
    CAppLog::LogDebugMessage(function, __FILE__, __LINE__, Logging::DebugImportance::importance, __VA_ARGS__)

/// Reports as an error that the function named `invoked` gave `code`: a suite code or an error number of the system.
#define APP_LOG_RETURN_CODE(invoked, code) APP_LOG_RETURN_CODE_WITH(invoked, code, nullptr, nullptr)
/// The same with a description (null for the code's own), then a format (or null) and its arguments.
#define APP_LOG_RETURN_CODE_WITH(invoked, code, ...) APP_LOG_RETURN_CODE_AS(__func__, invoked, code, __VA_ARGS__)
#define APP_LOG_RETURN_CODE_AS(function, invoked, code, ...)                                       \
    CAppLog::LogReturnCode(function, __FILE__, __LINE__, Logging::DebugImportance::Error, invoked, \
                           static_cast<uint32_t>(code), __VA_ARGS__)

class VEXA_API CAppLog {
public:
    /// The first object sets up the back end: `logger`, which it then owns, or else the unified log with the category
    /// `name`. It also reads the debug levels. A later object only counts, and its `logger` stays the caller's.
    /// `result` becomes 0.
    CAppLog(long& result, const char* name, ILogger* logger = nullptr);
    CAppLog(const CAppLog&) = delete;
    CAppLog& operator=(const CAppLog&) = delete;
    /// The last object releases the back end and the debug levels.
    ~CAppLog();

    // The back end

    /// Makes a back end for the unified log, which the caller owns. Returns 0.
    static long createLogger(const char* name, ILogger*& logger);
    static bool HasLogger();
    /// Replaces the back end by one for the unified log. GLOBAL_ERROR_NO_INSTANCE while there is no CAppLog.
    static long UpdateLogger(const char* name);
    /// Null without a back end.
    static const std::type_info* GetLoggerTypeId();

    // Writing. The result is the back end's, or 0 without one. A null `format` gives no text.
    // The caller's text is cut at 2048 characters, and the whole record at 2560.

    static long LogDebugMessage(const char* function, const char* file, unsigned line,
                                Logging::DebugImportance importance, const char* format, ...) VEXA_PRINTF(5, 6);

    /// Without a `description`, the code's name or the system's text for it is written.
    static long LogReturnCode(const char* function, const char* file, unsigned line,
                              Logging::DebugImportance importance, const char* invokedFunction, uint32_t code,
                              const char* description, const char* format, ...) VEXA_PRINTF(8, 9);

    /// Writes whatever the component's level is: ask `IsLogVerboseMessage` first, which also gives `component`.
    static long LogVerboseMessage(const char* function, const char* file, unsigned line,
                                  Logging::DebugImportance importance, const std::string& component,
                                  CUST_LOG_LEVEL level, const char* format, ...) VEXA_PRINTF(7, 8);

    /// These write a message of the table; the arguments are those of its format.
    static long LogMessage(Logging::MessageID id, ...);
    static long log(Logging::MessageID id, Logging::DebugImportance importance, ...);
    static long logV(Logging::MessageID id, Logging::DebugImportance importance, va_list arguments);

    /// Formats into `buffer`, which a null `format` leaves empty. Returns what `safe_vsnprintfA` does.
    static size_t getFormattedMessage(const char* format, va_list arguments, char* buffer, size_t size)
        VEXA_PRINTF(1, 0);

    // The debug levels of the components. All are off while there is no CAppLog.

    static CUST_LOG_LEVEL GetLogLevel(CUST_LOG_COMPONENT component);
    /// The component's name when it wants messages of `level`, else empty. Nobody wants those of the level `Off`.
    static std::string IsLogVerboseMessage(CUST_LOG_COMPONENT component, CUST_LOG_LEVEL level);
    /// The names of those that do, with blanks between them.
    static std::string IsLogAggVerboseMessage(const std::vector<CUST_LOG_COMPONENT>& components, CUST_LOG_LEVEL level);

    // Shared state

    /// Guards the members below against concurrent changes.
    static CManualLock& getLock();

    static uint32_t sm_instanceCount;
    static ILogger* sm_pLogger;
    static CAppLogCustomConfig* sm_pCustomConfig;
    static const ErrorTable* sm_pErrorTables;
    static uint32_t sm_errorTablesCount;
};

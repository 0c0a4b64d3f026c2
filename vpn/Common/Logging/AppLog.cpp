// The logging frame. Its text buffers lie on the caller's stack, so threads share nothing and a back end may log too.
#include "AppLog.h"

#include "AppleUnifiedLoggingLogger.h"
#include "LoggingMessages.h"
#include "ManualLock.h"
#include "NeverDestroyed.h"
#include "Posix.h"
#include "SafeStrings.h"

#include <algorithm>
#include <utility>

using Logging::DebugImportance;
using Logging::MessageID;

namespace {

// The extra byte here and below is for the terminating zero. A record has 512 characters more than
// the caller's text, as room for what its message puts around it, such as the function, file and
// line.
constexpr size_t kCallerTextSize = 2048 + 1;
constexpr size_t kRecordSize = 2560 + 1;
constexpr size_t kSystemErrorSize = 256;

/// Null unless `code` is a suite code of a module that has names.
const char* suiteCodeName(uint32_t code) {
    // Bits 16 to 23 are the module and the low 16 bits the index: low bits of 0x030005 give module
    // 3, index 5. Putting the code together again from both and comparing rejects one whose
    // remaining bits are not those of a suite code.
    const auto module = static_cast<uint8_t>(code >> 16);
    const auto index = static_cast<uint16_t>(code);
    if (Logging::suiteCode(module, index) != code || !CAppLog::sm_pErrorTables ||
        module >= CAppLog::sm_errorTablesCount) {
        return nullptr;
    }
    const ErrorTable& table = CAppLog::sm_pErrorTables[module];
    // An index past the end gets the table's last name: with a count of 10, index 25 gives entry
    // 9.
    return table.names ? table.names[std::min<uint32_t>(index, table.count - 1)] : nullptr;
}

/// The text for a failure's code, or null. That of a system error is written to `storage`.
const char* describe(uint32_t code, std::span<char> storage) {
    // Numbers below the base are taken as error numbers of the system.
    if (code >= Logging::kSuiteCodeBase) {
        return suiteCodeName(code);
    }
    // The result may point into `storage`, so it is valid only as long as the caller's buffer. A
    // failed lookup gives an empty text, not null, so `LogReturnCode` does not write "unknown" for
    // it.
    return platform::errorText(static_cast<int>(code), storage.data(), storage.size()) == 0 ? storage.data() : "";
}

} // namespace

// These start as constants, before any constructor runs, so code that logs during static
// initialisation finds no back end and its record is dropped.
uint32_t CAppLog::sm_instanceCount = 0;
ILogger* CAppLog::sm_pLogger = nullptr;
CAppLogCustomConfig* CAppLog::sm_pCustomConfig = nullptr;
const ErrorTable* CAppLog::sm_pErrorTables = nullptr;
uint32_t CAppLog::sm_errorTablesCount = 0;

CAppLog::CAppLog(long& result, const char* name, ILogger* logger) {
    const CScopedLock lock{getLock()};
    ++sm_instanceCount;
    // Other threads may be reading these by the time of a second object.
    if (!sm_pErrorTables) {
        // Set once and kept: the destructor leaves the tables alone, so names can still be looked
        // up after the last object is gone.
        sm_pErrorTables = Logging::errorTables().data();
        sm_errorTablesCount = static_cast<uint32_t>(Logging::errorTables().size());
    }
    if (!sm_pLogger) {
        if (!logger) {
            // Fills the parameter through its reference, so the line after the block adopts either
            // back end in the same way.
            createLogger(name, logger);
        }
        sm_pLogger = logger;
    }
    if (!sm_pCustomConfig) {
        sm_pCustomConfig = new CAppLogCustomConfig;
    }
    result = 0;
}

CAppLog::~CAppLog() {
    const CScopedLock lock{getLock()};
    // The first test keeps the unsigned count from wrapping below zero.
    if (sm_instanceCount > 0 && --sm_instanceCount == 0) {
        // The pointer is cleared before the object is destroyed, so a record logged from the back
        // end's destructor is dropped rather than sent to an object that is going away.
        delete std::exchange(sm_pLogger, nullptr);
        delete std::exchange(sm_pCustomConfig, nullptr);
    }
}

long CAppLog::createLogger(const char* name, ILogger*& logger) {
    logger = new CAppleUnifiedLoggingLogger(name);
    return 0;
}

bool CAppLog::HasLogger() {
    const CScopedLock lock{getLock()};
    return sm_pLogger != nullptr;
}

long CAppLog::UpdateLogger(const char* name) {
    const CScopedLock lock{getLock()};
    // Without an instance no destructor would be left to release the new back end.
    if (sm_instanceCount == 0) {
        return GLOBAL_ERROR_NO_INSTANCE;
    }
    // The old back end is gone before the new one is made; what is logged in between is dropped.
    delete std::exchange(sm_pLogger, nullptr);
    return createLogger(name, sm_pLogger);
}

const std::type_info* CAppLog::GetLoggerTypeId() {
    // Applied to the object rather than the pointer, typeid gives the back end's actual class. The
    // type_info outlives the back end, so the result stays valid after a replacement.
    return sm_pLogger ? &typeid(*sm_pLogger) : nullptr;
}

long CAppLog::LogDebugMessage(const char* function, const char* file, unsigned line, DebugImportance importance,
                              const char* format, ...) {
    char text[kCallerTextSize];
    va_list arguments;
    va_start(arguments, format);
    getFormattedMessage(format, arguments, text, sizeof text);
    va_end(arguments);
    // The finished text goes on as an argument, not as a format, so a % that came in with the
    // caller's values is not interpreted again. Nothing checks these arguments at compile time:
    // their order and types must match the message's format in the table.
    return log(Logging::MID_DEBUG_MESSAGE, importance, function, file, line, text);
}

long CAppLog::LogReturnCode(const char* function, const char* file, unsigned line, DebugImportance importance,
                            const char* invokedFunction, uint32_t code, const char* description, const char* format,
                            ...) {
    char text[kCallerTextSize];
    va_list arguments;
    va_start(arguments, format);
    getFormattedMessage(format, arguments, text, sizeof text);
    va_end(arguments);

    char systemError[kSystemErrorSize];
    // Decides what fills the two text places of the message. A given description is kept, with the
    // caller's text as the remark. Without one, a code other than 0 is described by `describe`,
    // and null from there ends as "unknown".
    const char* remark = text;
    if (!description && code != 0) {
        description = describe(code, systemError);
    } else if (!description && format) {
        // Code 0 has no text of its own, so the caller's text becomes the description and the
        // remark is emptied, lest it appear twice. With code 0 and the format "%d tries" for 3,
        // the description is "3 tries". Without a format it is "unknown".
        description = std::exchange(remark, "");
    }
    return log(Logging::MID_DEBUG_RETURN_CODE, importance, function, file, line, invokedFunction, code, code,
               description ? description : "unknown", remark);
}

long CAppLog::LogVerboseMessage(const char* function, const char* file, unsigned line, DebugImportance importance,
                                const std::string& component, CUST_LOG_LEVEL level, const char* format, ...) {
    char text[kCallerTextSize];
    va_list arguments;
    va_start(arguments, format);
    getFormattedMessage(format, arguments, text, sizeof text);
    va_end(arguments);
    // Variable arguments take neither a scoped enum's promotion nor a std::string's conversion for
    // granted, hence the cast and `c_str`. The order differs from that of the debug messages:
    // level and component come first, the function after the line.
    return log(Logging::MID_VERBOSE_MESSAGE, importance, static_cast<int>(level), component.c_str(), file, line,
               function, text);
}

long CAppLog::LogMessage(MessageID id, ...) {
    va_list arguments;
    va_start(arguments, id);
    // A caller of this function cannot choose the importance; `log` is the form that takes one.
    const long result = logV(id, DebugImportance::Trace, arguments);
    va_end(arguments);
    return result;
}

long CAppLog::log(MessageID id, DebugImportance importance, ...) {
    va_list arguments;
    va_start(arguments, importance);
    const long result = logV(id, importance, arguments);
    va_end(arguments);
    return result;
}

// All writing functions end here. `arguments` is used up by the formatting, so a caller must not
// read from it again, only end it.
long CAppLog::logV(MessageID id, DebugImportance importance, va_list arguments) {
    if (!sm_pLogger) {
        return 0;
    }
    const LogMessageEntry& message = *CLoggingMessages::GetLogMessage(id);
    char record[kRecordSize];
    getFormattedMessage(message.format, arguments, record, sizeof record);
    return sm_pLogger->Log(message.severity, record, message.name, id, importance);
}

size_t CAppLog::getFormattedMessage(const char* format, va_list arguments, char* buffer, size_t size) {
    // Makes the buffer a valid empty string first, for the case that the formatter writes nothing.
    safe_strlcpyA(buffer, "", size);
    return safe_vsnprintfA(buffer, size, format, arguments);
}

CUST_LOG_LEVEL CAppLog::GetLogLevel(CUST_LOG_COMPONENT component) {
    if (!sm_pCustomConfig) {
        return CUST_LOG_LEVEL::Off;
    }
    const CAppLogCustomConfig::LevelMap& levels = sm_pCustomConfig->getConfigurationMap();
    const auto found = levels.find(component);
    // A component that the configuration does not mention counts as `Off`.
    return found == levels.end() ? CUST_LOG_LEVEL::Off : found->second;
}

std::string CAppLog::IsLogVerboseMessage(CUST_LOG_COMPONENT component, CUST_LOG_LEVEL level) {
    // `Off` is ruled out by itself, because a component that is switched off would pass the
    // comparison: `Off` >= `Off` holds.
    const bool wanted = level != CUST_LOG_LEVEL::Off && sm_pCustomConfig && GetLogLevel(component) >= level;
    return wanted ? CAppLogCustomConfig::getComponentName(component) : "";
}

std::string CAppLog::IsLogAggVerboseMessage(const std::vector<CUST_LOG_COMPONENT>& components, CUST_LOG_LEVEL level) {
    std::string names;
    for (const CUST_LOG_COMPONENT component : components) {
        if (const std::string name = IsLogVerboseMessage(component, level); !name.empty()) {
            // The blank goes before every name but the first, so two willing components out of
            // three give "A B". The result is empty when none is willing, so it serves both as the
            // test and as the `component` of `LogVerboseMessage`.
            names.append(names.empty() ? "" : " ").append(name);
        }
    }
    return names;
}

CManualLock& CAppLog::getLock() {
    // Made on the first call, so it is ready even for a CAppLog constructed during static
    // initialisation, and not destroyed at exit, when the destructor of such an object still needs
    // it.
    static NeverDestroyed<CManualLock> lock;
    return *lock;
}

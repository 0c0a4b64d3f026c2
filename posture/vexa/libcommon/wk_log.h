// The posture logger. A record becomes one or more lines of at most 4095 characters, which go to the system log,
// a rotating file and a callback, each with a level mask of its own. Until it is started it drops everything.
// A line that the file cannot take whole, as on a full disk, is left out of it.
//
// Every function may be called on any thread. Setters fail, and getters give 0, while the logger is not started.
#pragma once

#include "wk_error.h"

#include <cstdint>

/// The bits of a record's level and of a sink's mask.
enum wk_log_level : uint32_t {
    WK_LEVEL_OFF = 0,
    WK_LEVEL_ERROR = 1,
    WK_LEVEL_WARN = 2,
    WK_LEVEL_INFO = 4,
    WK_LEVEL_DEBUG = 8,
    WK_LEVEL_TRACE = 16,
    /// Never a level. A sink with this bit takes the sensitive records, enciphered, and no others.
    WK_LEVEL_ENCRYPT = 32,
    WK_LEVEL_UNNAMED = 64,
    WK_LEVEL_VERBOSE = 128,
    WK_LEVEL_ALL = 223,
};

/// Receives a line's message text, valid only during the call. What it logs itself does not come back to it.
using wk_log_callback = void (*)(uint32_t level, const char* text);

// Writing

#define WK_LOG_ERROR(...) WK_LOG(WK_LEVEL_ERROR, __VA_ARGS__)
#define WK_LOG_WARN(...) WK_LOG(WK_LEVEL_WARN, __VA_ARGS__)
#define WK_LOG_INFO(...) WK_LOG(WK_LEVEL_INFO, __VA_ARGS__)
#define WK_LOG_DEBUG(...) WK_LOG(WK_LEVEL_DEBUG, __VA_ARGS__)
#define WK_LOG_TRACE(...) WK_LOG(WK_LEVEL_TRACE, __VA_ARGS__)
#define WK_LOG(level, ...) WK_LOG_AS(__func__, level, __VA_ARGS__)
/// For code whose records belong to the operation `function`, such as a lambda in it. A helper that serves several
/// operations takes a WkLogSite instead, so that its records name the line that called it.
#define WK_LOG_AS(function, level, ...) wk_log_write(level, 0, __FILE_NAME__, function, __LINE__, __VA_ARGS__)
#define WK_LOG_SENSITIVE(level, ...) wk_log_write(level, 1, __FILE_NAME__, __func__, __LINE__, __VA_ARGS__)
/// Appends the text of `errno`.
#define WK_LOG_ERRNO(level, ...) WK_LOG_ERRNO_AS(__func__, level, __VA_ARGS__)
#define WK_LOG_ERRNO_AS(function, level, ...) wk_last_strerror(level, __FILE_NAME__, function, __LINE__, __VA_ARGS__)

/// Where a record comes from: an operation, and the line in it that logs or that calls a helper to log for it. A helper
/// that logs takes one, and its caller passes `__func__`: the file and line are those of the call.
struct WkLogSite {
    // Implicit, so that a call reads `helper(__func__, ...)`. The builtins are those behind std::source_location, which
    // not every compiler of ours has yet.
    WkLogSite(const char* operation, const char* sourceFile = __builtin_FILE(), int sourceLine = __builtin_LINE())
        : function(operation), file(baseName(sourceFile)), line(sourceLine) {}

    const char* function;
    /// Without its folders, as the logger's other callers name it.
    const char* file;
    int line;

private:
    static const char* baseName(const char* path) {
        const char* name = path;
        for (const char* at = path; *at; ++at) {
            if (*at == '/') {
                name = at + 1;
            }
        }
        return name;
    }
};

#define WK_LOG_AT(site, level, ...) wk_log_write(level, 0, (site).file, (site).function, (site).line, __VA_ARGS__)
#define WK_LOG_ERRNO_AT(site, level, ...) \
    wk_last_strerror(level, (site).file, (site).function, (site).line, __VA_ARGS__)

/// Writes one record, and leaves `errno` as it was. A record that no sink takes is not even formatted.
VEXA_C_API void wk_log_write(uint32_t level, int sensitive, const char* file, const char* function, int line,
                             const char* format, ...) VEXA_PRINTF(6, 7);

/// Writes the formatted text, ": " and the text of `errno`; only the last when `format` is null.
VEXA_C_API void wk_last_strerror(uint32_t level, const char* file, const char* function, int line, const char* format,
                                 ...) VEXA_PRINTF(5, 6);

// Life cycle

/// Starts the logger with every mask 0. Returns 0, 1 when it was started already, or WK_FAILURE.
VEXA_C_API int wk_log_init();

/// Starts the logger if need be and applies the settings; a null path or name keeps the old one.
/// Returns what `wk_log_init` does. A failure, such as an empty or overlong path, leaves the logger stopped.
VEXA_C_API int wk_log_configure(uint32_t syslogMask, uint32_t fileMask, uint32_t callbackMask, const char* filePath,
                                wk_log_callback callback, const char* appName);

/// Stops the logger and forgets its settings.
VEXA_C_API int wk_log_free();
VEXA_C_API int wk_log_is_initialized();

// Settings

VEXA_C_API int wk_log_set_syslog_mask(uint32_t mask);
VEXA_C_API uint32_t wk_log_get_syslog_mask();
/// With WK_LEVEL_ENCRYPT it draws a new line key, which all encrypting sinks then use.
VEXA_C_API int wk_log_set_file_mask(uint32_t mask);
VEXA_C_API uint32_t wk_log_get_file_mask();
VEXA_C_API int wk_log_set_callback_mask(uint32_t mask);
VEXA_C_API uint32_t wk_log_get_callback_mask();

/// Fails for a path longer than 4095 characters. A symbolic link or a pipe at `path` is refused: the file then fails
/// to open.
VEXA_C_API int wk_log_set_file_path(const char* path);
VEXA_C_API int wk_log_get_file_path(char* out, size_t size);
VEXA_C_API int wk_log_set_app_name(const char* name);
VEXA_C_API int wk_log_get_app_name(char* out, size_t size);

/// The callback receives only the records of the thread that sets it.
VEXA_C_API int wk_log_set_callback(wk_log_callback callback);
VEXA_C_API wk_log_callback wk_log_get_callback();

/// The size at which the file is rotated; not 0.
VEXA_C_API int wk_log_set_max_file_size(uint32_t bytes);
VEXA_C_API uint32_t wk_log_get_max_file_size();
/// How many rotated copies are kept; not 0. A count that is negative as a signed number turns rotation off.
VEXA_C_API int wk_log_set_backup_count(uint32_t count);
VEXA_C_API int32_t wk_log_get_backup_count();
/// Stored for the caller; the logger does not look at it.
VEXA_C_API int wk_log_set_reserved(uint32_t value);
VEXA_C_API uint32_t wk_log_get_reserved();

/// The line key: 32 bytes of AES key, then 16 of initialisation vector.
constexpr size_t WK_LOG_LINE_KEY_SIZE = 48;
/// Writes no key line, so the caller must keep the key.
VEXA_C_API int wk_log_set_line_key(const uint8_t* key);
VEXA_C_API int wk_log_get_line_key(uint8_t* out, size_t size);

// Levels and time stamps. These work without a started logger.

/// 0 for a name that is not known.
VEXA_C_API uint32_t wk_log_level_from_name(const char* name);
/// Empty for WK_LEVEL_UNNAMED and for mixed levels.
VEXA_C_API const char* wk_log_level_name(uint32_t level);
/// Whether at most one bit is set.
VEXA_C_API int wk_log_is_single_level(uint32_t value);
/// A single level's bit and every lower one. WK_LEVEL_ALL gives itself, any other mix 0.
VEXA_C_API uint32_t wk_log_mask_up_to(uint32_t level);

/// The local time as "Sat Dec 19 11:44:07.123 2026". `written` may be null.
VEXA_C_API int wk_log_timestamp(uint64_t milliseconds, char* out, size_t size, size_t* written);

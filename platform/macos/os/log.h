// The unified log. Every call may be made on any thread.
#pragma once

#include <cstdint>

extern "C" {

using os_log_t = struct os_log_s*;

enum os_log_type_t : uint8_t {
    OS_LOG_TYPE_DEFAULT = 0x00,
    OS_LOG_TYPE_ERROR = 0x10,
    OS_LOG_TYPE_FAULT = 0x11,
};

/// The log without subsystem and category. It is never released.
extern os_log_s* const OS_LOG_DEFAULT;

/// A log that the caller gives back with `os_release`.
os_log_t os_log_create(const char* subsystem, const char* category);
void os_release(os_log_t log);

/// Whether records of `type` are kept.
bool os_log_type_enabled(os_log_t log, os_log_type_t type);

/// Writes one record. `format` is that of `printf`, and a conversion may be marked as fit to be shown: "%{public}s".
void os_log_with_type(os_log_t log, os_log_type_t type, const char* format, ...);
}

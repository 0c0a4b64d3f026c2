// What the system's service manager reports about a job.
#pragma once

#include "wk_error.h"

#include <cstdint>

/// In place of a user id: the caller's own jobs.
constexpr uint32_t WK_SERVICE_OWN_USER = 0xFFFFFFFF;

/// Runs /bin/launchctl, once its signature is verified, and looks for the job `label` of the user `uid` in its list.
/// `status` and `pid`, which may be null, receive those columns as texts. Blocks until the job or the list's end
/// is seen. [any thread]
VEXA_C_API int wk_check_agent_status(const char* label, uint32_t uid, char* status, size_t statusSize, char* pid,
                                     size_t pidSize);

/// The same as `wk_strtolowerA` and `wk_string_not_empty`.
VEXA_C_API int wk_service_strtolower(char* dst, const char* src, size_t size);
VEXA_C_API int wk_service_string_not_empty(const char* text);

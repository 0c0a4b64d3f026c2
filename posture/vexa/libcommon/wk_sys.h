// Sleeps, the wall clock, time texts, and facts about the system and the user.
#pragma once

#include "wk_error.h"

#include <cstdint>
#include <ctime>

struct wk_osinfo {
    char name[255];
    char version[255];
    /// "x64", "ia64", "ppc", "x86", "arm64" or "unknown".
    char arch[10];
};

// Sleeps. Each fails at once for a time below 1.

/// Sleeps the whole time, whatever signals arrive.
VEXA_C_API int wk_sleep(int seconds);
/// Returns the seconds that a signal left unslept.
VEXA_C_API int wk_sleep_once(int seconds);
/// A signal ends it early.
VEXA_C_API int wk_sleep_ms(int milliseconds);

// Time since the epoch, and local time

/// Seconds; -1 on failure.
VEXA_C_API time_t wk_get_time();
/// Milliseconds; 0 on failure.
VEXA_C_API uint64_t wk_get_time_ms();
VEXA_C_API int wk_localtime(const time_t* time, struct tm* out);
/// The text of `ctime` without its line feed, 24 characters for a year of four digits, or none on failure; valid
/// until the thread's next call.
VEXA_C_API const char* wk_ctime(time_t time);
/// Valid until the thread's next call. Null when the text is empty or longer than 127 characters.
VEXA_C_API const char* wk_strftime(int32_t time, const char* format);

// The system and the user

VEXA_C_API int wk_get_osinfo(wk_osinfo* info);
/// These three answer 1 for yes and 0 for no.
VEXA_C_API int wk_is_os_x64();
VEXA_C_API int wk_is_os_64bit();
VEXA_C_API int wk_is_os_arm64();
VEXA_C_API int wk_is_fedora();
/// The real user's login name.
VEXA_C_API int wk_get_username(char* out, int size);
/// Whether the real user is root.
VEXA_C_API int wk_is_root();

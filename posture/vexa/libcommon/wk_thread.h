// Null-safe wrappers of POSIX threads and mutexes, two clocks, and a loop that calls back until it is told to stop.
#pragma once

#include "wk_error.h"

#include <cstdint>
#include <pthread.h>

/// A zero value means no thread.
using wk_thread_t = pthread_t;

// Threads

/// Starts a joinable thread.
VEXA_C_API int wk_thread_create(wk_thread_t* thread, void* (*routine)(void*), void* argument);
VEXA_C_API __attribute__((noreturn)) void wk_thread_exit();
/// WK_FAILURE for no thread, else the result of `pthread_join`. The caller clears `*thread`.
VEXA_C_API int wk_thread_join(const wk_thread_t* thread);
VEXA_C_API int wk_thread_cancel(const wk_thread_t* thread);
/// A cancellation point. Returns -2 when the thread goes on.
VEXA_C_API int wk_thread_testcancel();
VEXA_C_API wk_thread_t wk_thread_self();
VEXA_C_API int wk_thread_is_current(wk_thread_t thread);

// Mutexes, not recursive

/// Null on failure.
VEXA_C_API pthread_mutex_t* wk_mutex_create();
/// Waits until nobody holds the mutex, then frees it. WK_FAILURE for null, else the POSIX result.
VEXA_C_API int wk_mutex_destroy(pthread_mutex_t* mutex);
VEXA_C_API int wk_mutex_lock(pthread_mutex_t* mutex);
VEXA_C_API int wk_mutex_unlock(pthread_mutex_t* mutex);

// Clocks, in milliseconds

/// Since the epoch; 0 on failure.
VEXA_C_API uint64_t wk_time_ms();
/// Since the system started.
VEXA_C_API uint64_t wk_uptime_ms();

// The periodic loop. The owner sets `interval_ms`, calls init, has one worker call wait_and_call, ends that with
// signal from any other thread, and calls free once the worker has returned.

struct wk_thread_cond {
    pthread_cond_t* cond;
    pthread_mutex_t* mutex;
    uint32_t stop;
    /// Counted in whole seconds of the wall clock, so a pass may be up to a second shorter.
    uint32_t interval_ms;
    uint32_t initialized;
};

VEXA_C_API int wk_thread_cond_init(wk_thread_cond* handle);
VEXA_C_API int wk_thread_cond_free(wk_thread_cond* handle);
VEXA_C_API int wk_thread_cond_is_initialized(const wk_thread_cond* handle);

/// Calls `callback` once per interval, with the handle's mutex held, until a stop is signalled. Fails when the
/// callback returns -1, and at once when the stop came before the call. The handle can then be run again.
VEXA_C_API int wk_thread_cond_wait_and_call(wk_thread_cond* handle, int (*callback)(void*), void* argument);

/// Asks the loop to stop. WK_FAILURE for a bad handle, else the POSIX result. [not from the callback]
VEXA_C_API int wk_thread_cond_signal(wk_thread_cond* handle);

// Threads, mutexes, clocks and the periodic loop.
#include "wk_thread.h"

#include "Owner.h"
#include "wk_log.h"

#include <CoreServices/CoreServices.h>
#include <cerrno>
#include <sched.h>
#include <sys/time.h>

namespace {

constexpr uint32_t kShortestIntervalMs = 1000;

// The helpers of the loop log under the name of the operation that they serve.
timespec nextDeadline(const WkLogSite& site, uint32_t intervalMs) {
    timeval now{};
    if (gettimeofday(&now, nullptr) != 0) {
        WK_LOG_AT(site, WK_LEVEL_DEBUG, "gettimeofday failed");
    }
    if (intervalMs < kShortestIntervalMs) {
        WK_LOG_AT(site, WK_LEVEL_DEBUG, "Specified interval must be 1000 or more");
        // A deadline in the past would spin with the mutex held and keep the signaller out.
        intervalMs = kShortestIntervalMs;
    }
    return {.tv_sec = now.tv_sec + intervalMs / 1000, .tv_nsec = 0};
}

/// [handle's mutex held]
int callUntilStopped(const WkLogSite& site, wk_thread_cond& handle, int (*callback)(void*), void* argument) {
    int result = WK_FAILURE;
    while (handle.stop == 0) {
        const timespec deadline = nextDeadline(site, handle.interval_ms);
        const int waited = pthread_cond_timedwait(handle.cond, handle.mutex, &deadline);
        if (waited != 0 && waited != ETIMEDOUT) {
            WK_LOG_AT(site, WK_LEVEL_WARN, "Conditional wait failed : '%d'", waited);
            return WK_FAILURE;
        }
        if (waited == 0 && handle.stop == 1) {
            WK_LOG_AT(site, WK_LEVEL_DEBUG, "Received signal to exit thread");
            return WK_SUCCESS;
        }
        result = callback(argument);
        if (result == WK_FAILURE) {
            WK_LOG_AT(site, WK_LEVEL_DEBUG, "Callback failed");
            break;
        }
    }
    return result;
}

} // namespace

int wk_thread_create(wk_thread_t* thread, void* (*routine)(void*), void* argument) {
    return wk_result(thread && routine && pthread_create(thread, nullptr, routine, argument) == 0);
}

void wk_thread_exit() {
    pthread_exit(nullptr);
}

int wk_thread_join(const wk_thread_t* thread) {
    return thread && *thread ? pthread_join(*thread, nullptr) : WK_FAILURE;
}

int wk_thread_cancel(const wk_thread_t* thread) {
    return wk_result(thread && *thread && pthread_cancel(*thread) == 0);
}

int wk_thread_testcancel() {
    constexpr int kNotCancelled = -2;
    pthread_testcancel();
    return kNotCancelled;
}

wk_thread_t wk_thread_self() {
    return pthread_self();
}

int wk_thread_is_current(wk_thread_t thread) {
    return wk_result(thread && pthread_equal(thread, pthread_self()));
}

pthread_mutex_t* wk_mutex_create() {
    Malloced<pthread_mutex_t> mutex{static_cast<pthread_mutex_t*>(std::malloc(sizeof(pthread_mutex_t)))};
    return mutex && pthread_mutex_init(mutex.get(), nullptr) == 0 ? mutex.release() : nullptr;
}

int wk_mutex_destroy(pthread_mutex_t* mutex) {
    if (!mutex) {
        return WK_FAILURE;
    }
    const Malloced<pthread_mutex_t> storage{mutex};
    // Destroying a held mutex is undefined, so wait for the holder first rather than count on EBUSY alone.
    if (pthread_mutex_lock(mutex) == 0) {
        pthread_mutex_unlock(mutex);
    }
    int result = 0;
    while ((result = pthread_mutex_destroy(mutex)) == EBUSY) {
        sched_yield();
    }
    return result;
}

int wk_mutex_lock(pthread_mutex_t* mutex) {
    return wk_result(mutex && pthread_mutex_lock(mutex) == 0);
}

int wk_mutex_unlock(pthread_mutex_t* mutex) {
    return wk_result(mutex && pthread_mutex_unlock(mutex) == 0);
}

uint64_t wk_time_ms() {
    timeval now{};
    return gettimeofday(&now, nullptr) == 0 ? static_cast<uint64_t>(now.tv_sec * 1000 + now.tv_usec / 1000) : 0;
}

uint64_t wk_uptime_ms() {
    const Nanoseconds uptime = AbsoluteToNanoseconds(UpTime());
    return (uint64_t{uptime.hi} << 32 | uptime.lo) / 1'000'000;
}

int wk_thread_cond_init(wk_thread_cond* handle) {
    if (!handle) {
        WK_LOG_DEBUG("Improper inputs");
        return WK_FAILURE;
    }
    *handle = {.cond = nullptr, .mutex = nullptr, .stop = 0, .interval_ms = handle->interval_ms, .initialized = 0};

    Owner<pthread_mutex_t, wk_mutex_destroy> mutex{wk_mutex_create()};
    Malloced<pthread_cond_t> cond{static_cast<pthread_cond_t*>(std::malloc(sizeof(pthread_cond_t)))};
    if (!mutex) {
        WK_LOG_DEBUG("Could not allocate memory for critical section");
    } else if (!cond) {
        WK_LOG_DEBUG("Could not allocate memory for conditional variable");
    } else if (pthread_cond_init(cond.get(), nullptr) != 0) {
        WK_LOG_DEBUG("Could not initialize conditional variable");
    } else {
        handle->mutex = mutex.release();
        handle->cond = cond.release();
        handle->initialized = 1;
        return WK_SUCCESS;
    }
    WK_LOG_DEBUG("Conditional variabled initialization failed");
    return WK_FAILURE;
}

int wk_thread_cond_free(wk_thread_cond* handle) {
    if (!handle) {
        WK_LOG_DEBUG("Invalid inputs");
        return WK_FAILURE;
    }
    wk_mutex_destroy(std::exchange(handle->mutex, nullptr));
    if (const Malloced<pthread_cond_t> cond{std::exchange(handle->cond, nullptr)}) {
        pthread_cond_destroy(cond.get());
    }
    handle->stop = 0;
    handle->initialized = 0;
    return WK_SUCCESS;
}

int wk_thread_cond_is_initialized(const wk_thread_cond* handle) {
    return wk_result(handle && handle->initialized != 0);
}

int wk_thread_cond_wait_and_call(wk_thread_cond* handle, int (*callback)(void*), void* argument) {
    if (!handle || !handle->mutex || !handle->cond || !callback) {
        WK_LOG_DEBUG("Invalid inputs");
        return WK_FAILURE;
    }
    if (wk_mutex_lock(handle->mutex) != WK_SUCCESS) {
        WK_LOG_WARN("Could not lock critical section.");
        return WK_FAILURE;
    }
    const int result = callUntilStopped(__func__, *handle, callback, argument);
    handle->stop = 0;
    if (wk_mutex_unlock(handle->mutex) != WK_SUCCESS) {
        WK_LOG_WARN("Could not unlock 2nd critical section. Possible deadlock situation");
        return WK_FAILURE;
    }
    return result;
}

int wk_thread_cond_signal(wk_thread_cond* handle) {
    if (!handle || !handle->cond || !handle->mutex) {
        WK_LOG_DEBUG("Improper inputs");
        return WK_FAILURE;
    }
    const bool locked = wk_mutex_lock(handle->mutex) == WK_SUCCESS;
    if (!locked) {
        WK_LOG_WARN("Could not get a lock");
    }
    handle->stop = 1;
    // Before unlocking: from then on the worker may return, and its owner free the handle.
    const int result = pthread_cond_signal(handle->cond);
    if (locked && wk_mutex_unlock(handle->mutex) != WK_SUCCESS) {
        WK_LOG_WARN("Could not relinquish lock");
    }
    if (result != 0) {
        WK_LOG_DEBUG("Could not signal");
    }
    return result;
}

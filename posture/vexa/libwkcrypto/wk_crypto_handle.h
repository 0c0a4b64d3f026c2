// What the cipher, the encoder and the random generator share: a front-end handle that holds a back-end record
// and the back end's operations. Private to the crypto wrapper.
#pragma once

#include "wk_log.h"

#include <new>

/// The operation on whose behalf a shared step runs, and so logs.
struct Caller {
    const char* file;
    const char* function;
    int line;

    void log(wk_log_level level, const char* text) const { wk_log_write(level, 0, file, function, line, "%s", text); }

    /// Logs `text` and returns WK_FAILURE.
    int fail(const char* text, wk_log_level level = WK_LEVEL_ERROR) const {
        log(level, text);
        return WK_FAILURE;
    }
};

#define WK_CALLER (Caller{__FILE_NAME__, __func__, __LINE__})

/// A new handle around the record that `makeBackend` gives, or null.
template <typename Handle, typename MakeBackend>
Handle* makeHandle(const Caller& caller, int (*freeHandle)(Handle*), MakeBackend makeBackend) {
    auto* handle = new (std::nothrow) Handle;
    if (!handle) {
        caller.log(WK_LEVEL_ERROR, "memory allocation failure");
        caller.log(WK_LEVEL_ERROR, "initialization failed");
        return nullptr;
    }
    handle->backend = makeBackend();
    if (!handle->backend) {
        caller.log(WK_LEVEL_ERROR, "initialization failed");
        freeHandle(handle);
        return nullptr;
    }
    caller.log(WK_LEVEL_TRACE, "initialization done");
    return handle;
}

template <typename Handle>
int releaseHandle(const Caller& caller, Handle* handle) {
    if (!handle) {
        return caller.fail("invalid handle");
    }
    handle->release(handle->backend);
    delete handle;
    caller.log(WK_LEVEL_TRACE, "de-initialization done");
    return WK_SUCCESS;
}

/// One step of a front end: `call` runs only when its input is valid and its handle complete.
/// Whatever fails is followed by the record `failureLine`.
template <typename Call>
int runStep(const Caller& caller, const char* failureLine, bool validInput, bool initialized, Call call) {
    int result = WK_FAILURE;
    if (!validInput) {
        caller.log(WK_LEVEL_ERROR, "invalid input");
    } else if (!initialized) {
        caller.log(WK_LEVEL_ERROR, "not initialized");
    } else {
        result = call();
    }
    if (result != WK_SUCCESS) {
        caller.log(WK_LEVEL_ERROR, failureLine);
    }
    return result;
}

// The random generator's front end.
#include "wk_random.h"

#include "Owner.h"
#include "wk_crypto_handle.h"
#include "wk_random_openssl.h"

struct wk_random_handle {
    wk_random_openssl_handle* backend = nullptr;
    decltype(&wk_random_int_openssl) number = wk_random_int_openssl;
    decltype(&wk_random_buffer_openssl) buffer = wk_random_buffer_openssl;
    decltype(&wk_random_free_openssl) release = wk_random_free_openssl;
};

namespace {

void freeOrComplain(const Caller& caller, wk_random_handle* handle) {
    if (wk_random_free(handle) != WK_SUCCESS) {
        caller.log(WK_LEVEL_ERROR, "wk_random_free failed");
    }
}

} // namespace

wk_random_handle* wk_random_init(void* context) {
    return makeHandle(WK_CALLER, wk_random_free, [&] { return wk_random_init_openssl(context); });
}

int wk_random_free(wk_random_handle* handle) {
    WK_LOG_TRACE("de-initialization");
    return releaseHandle(WK_CALLER, handle);
}

int wk_random_int(const wk_random_handle* handle, uint32_t* number) {
    WK_LOG_TRACE("getting random number");
    const int result = runStep(WK_CALLER, "failed", handle && number, handle && handle->backend,
                               [&] { return handle->number(handle->backend, number); });
    if (result == WK_SUCCESS) {
        WK_LOG_TRACE("done");
    }
    return result;
}

int wk_random_int_oneshot(void* context, uint32_t* number) {
    const Caller caller = WK_CALLER;
    if (!number) {
        return caller.fail("invalid input");
    }
    wk_random_handle* handle = wk_random_init(context);
    if (!handle) {
        return caller.fail("Unable to obtain handle");
    }
    const ScopeExit release{[&] { freeOrComplain(caller, handle); }};
    return wk_random_int(handle, number) == WK_SUCCESS ? WK_SUCCESS : caller.fail("wk_random_int failed");
}

int wk_random_buffer_oneshot(void* context, uint8_t* buffer, int length) {
    const Caller caller = WK_CALLER;
    if (!buffer) {
        return caller.fail("Invalid input");
    }
    wk_random_handle* handle = wk_random_init(context);
    const ScopeExit release{[&] { freeOrComplain(caller, handle); }};
    if (!handle) {
        return caller.fail("Failed to obtain handle");
    }
    const int result = handle->buffer(handle->backend, buffer, length);
    return result == WK_SUCCESS ? WK_SUCCESS : caller.fail(" wk_random_buffer failed");
}

// The encoder's front end.
#include "wk_code.h"

#include "Owner.h"
#include "wk_code_openssl.h"
#include "wk_crypto_handle.h"

struct wk_code_handle {
    wk_code_openssl_handle* backend = nullptr;
    decltype(&wk_code_encode_openssl) encode = wk_code_encode_openssl;
    decltype(&wk_code_decode_openssl) decode = wk_code_decode_openssl;
    decltype(&wk_code_free_openssl) release = wk_code_free_openssl;
};

namespace {

template <typename Step>
int withOwnHandle(const Caller& caller, const char* failureLine, bool validInput, int method, Step step) {
    if (!validInput) {
        return caller.fail("invalid input");
    }
    const Owner<wk_code_handle, wk_code_free> handle{wk_code_init(method)};
    if (!handle) {
        return caller.fail("Unable to obtain handle");
    }
    return step(handle.get()) == WK_SUCCESS ? WK_SUCCESS : caller.fail(failureLine);
}

} // namespace

wk_code_handle* wk_code_init(int method) {
    return makeHandle(WK_CALLER, wk_code_free, [&] { return wk_code_init_openssl(method); });
}

int wk_code_free(wk_code_handle* handle) {
    return releaseHandle(WK_CALLER, handle);
}

int wk_code_encode(const wk_code_handle* handle, const uint8_t* in, uint32_t length, char* out, uint32_t* count) {
    return runStep(WK_CALLER, "encoding failed", handle && in && length > 0 && count, handle && handle->backend,
                   [&] { return handle->encode(handle->backend, in, length, out, count); });
}

int wk_code_decode(const wk_code_handle* handle, const char* in, uint32_t length, uint8_t* out, uint32_t* count) {
    return runStep(WK_CALLER, "decoding failed", handle && in && length > 0 && count, handle && handle->backend,
                   [&] { return handle->decode(handle->backend, in, length, out, count); });
}

int wk_code_encode_buffer_oneshot(int method, const uint8_t* in, uint32_t length, char* out, uint32_t* count) {
    return withOwnHandle(WK_CALLER, "wk_code_encode failed", in && length > 0 && count, method,
                         [&](const wk_code_handle* handle) { return wk_code_encode(handle, in, length, out, count); });
}

int wk_code_decode_buffer_oneshot(int method, const char* in, uint32_t length, uint8_t* out, uint32_t* count) {
    return withOwnHandle(WK_CALLER, "wk_code_decode failed", in && length > 0 && count, method,
                         [&](const wk_code_handle* handle) { return wk_code_decode(handle, in, length, out, count); });
}

// The random generator's back end, over OpenSSL.
#include "wk_random_openssl.h"

#include "OpenSslErrorScope.h"
#include "wk_crypto_handle.h"

#include <openssl/rand.h>

struct wk_random_openssl_handle {
    void* context = nullptr;
    decltype(&RAND_bytes) generator = RAND_bytes;

    bool draw(void* out, int length) const {
        const OpenSslErrorScope errors;
        return generator(static_cast<uint8_t*>(out), length) == 1;
    }
};

wk_random_openssl_handle* wk_random_init_openssl(void* context) {
    auto* record = new (std::nothrow) wk_random_openssl_handle{.context = context};
    if (!record) {
        WK_LOG_ERROR("calloc failed");
        return nullptr;
    }
    WK_LOG_TRACE("using openssl library ");
    return record;
}

void wk_random_free_openssl(wk_random_openssl_handle* record) {
    delete record;
}

int wk_random_int_openssl(const wk_random_openssl_handle* record, uint32_t* number) {
    if (!record) {
        return WK_CALLER.fail("Handle or function pointers corrupt");
    }
    if (!number) {
        return WK_CALLER.fail("invalid input");
    }
    return record->draw(number, sizeof *number) ? WK_SUCCESS : WK_CALLER.fail("RAND_bytes failed");
}

int wk_random_buffer_openssl(const wk_random_openssl_handle* record, uint8_t* buffer, int length) {
    if (!record) {
        return WK_CALLER.fail("Invalid handle or function pointer");
    }
    if (!buffer || length < 0) {
        return WK_CALLER.fail("Invalid Input");
    }
    return record->draw(buffer, length) ? WK_SUCCESS : WK_CALLER.fail("RAND_bytes failed.");
}

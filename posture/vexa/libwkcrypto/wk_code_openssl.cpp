// The encoder's back end, over OpenSSL's base64 filter.
#include "wk_code_openssl.h"

#include "OpenSslErrorScope.h"
#include "Owner.h"
#include "wk_crypto_handle.h"

#include <algorithm>
#include <climits>
#include <openssl/buffer.h>
#include <openssl/evp.h>
#include <span>

struct wk_code_openssl_handle {
    const BIO_METHOD* filter = nullptr;
};

namespace {

/// Each link of a chain has an owner of its own.
using Bio = Owner<BIO, BIO_free>;

int checkArguments(const Caller& caller, const wk_code_openssl_handle* record, const void* in, uint32_t length,
                   const uint32_t* count) {
    if (!record || !record->filter) {
        return caller.fail("Handle or function pointers corrupt");
    }
    return in && count && length <= INT_MAX ? WK_SUCCESS : caller.fail("input or output pointers invalid");
}

/// Puts `filter`, set to text without line breaks, in front of `memory`.
int chain(const Caller& caller, const Bio& filter, const Bio& memory) {
    BIO_set_flags(filter.get(), BIO_FLAGS_BASE64_NO_NL);
    if (BIO_test_flags(filter.get(), BIO_FLAGS_BASE64_NO_NL) <= 0) {
        return caller.fail("BIO_set_flags failed");
    }
    return BIO_push(filter.get(), memory.get()) ? WK_SUCCESS : caller.fail("BIO_push failed");
}

/// How many bytes `text` stands for, if it is base64.
uint32_t decodedLength(std::span<const char> text) {
    const auto digits = std::ranges::count_if(text, [](unsigned char c) { return c != '=' && c > ' '; });
    return static_cast<uint32_t>(digits * 3 / 4);
}

} // namespace

wk_code_openssl_handle* wk_code_init_openssl(int method) {
    std::unique_ptr<wk_code_openssl_handle> record{new (std::nothrow) wk_code_openssl_handle};
    if (!record) {
        WK_LOG_ERROR("calloc failed");
        return nullptr;
    }
    WK_LOG_TRACE("using openssl library ");
    if (method != WK_CODE_BASE64) {
        WK_LOG_WARN("unsupported coding method given");
        return nullptr;
    }
    WK_LOG_TRACE("coding base64");
    record->filter = BIO_f_base64();
    return record.release();
}

void wk_code_free_openssl(wk_code_openssl_handle* record) {
    delete record;
}

int wk_code_encode_openssl(const wk_code_openssl_handle* record, const uint8_t* in, uint32_t length, char* out,
                           uint32_t* count) {
    if (checkArguments(WK_CALLER, record, in, length, count) != WK_SUCCESS) {
        return WK_FAILURE;
    }
    const uint32_t textLength = (length + 2) / 3 * 4;
    if (!out) {
        *count = textLength;
        return WK_SUCCESS;
    }

    const OpenSslErrorScope errors;
    const BIO_METHOD* memoryMethod = BIO_s_mem();
    if (!memoryMethod) {
        return WK_CALLER.fail("BIO_s_mem failed");
    }
    const Bio filter{BIO_new(record->filter)};
    const Bio sink{BIO_new(memoryMethod)};
    if (!filter || !sink) {
        return WK_CALLER.fail(filter ? "BIO_new failed - bmem" : "BIO_new failed - bioCmd");
    }
    if (chain(WK_CALLER, filter, sink) != WK_SUCCESS) {
        return WK_FAILURE;
    }

    if (BIO_write(filter.get(), in, static_cast<int>(length)) <= 0) {
        WK_LOG_WARN("BIO_write wrote no data");
    }
    if (BIO_flush(filter.get()) <= 0) {
        WK_LOG_WARN("BIO_flush failed");
    }
    BUF_MEM* text = nullptr;
    if (BIO_get_mem_ptr(filter.get(), &text) <= 0) {
        WK_LOG_WARN("BIO_ctrl failed");
    }
    if (!text || text->length != textLength) {
        return WK_FAILURE;
    }
    if (textLength > *count) {
        return WK_CALLER.fail("Final buffer smaller than output");
    }
    std::copy_n(text->data, textLength, out);
    *count = textLength;
    return WK_SUCCESS;
}

int wk_code_decode_openssl(const wk_code_openssl_handle* record, const char* in, uint32_t length, uint8_t* out,
                           uint32_t* count) {
    if (checkArguments(WK_CALLER, record, in, length, count) != WK_SUCCESS) {
        return WK_FAILURE;
    }
    const uint32_t room = length / 4 * 3;
    if (!out) {
        WK_LOG_DEBUG("coding size requested");
        *count = room;
        return WK_SUCCESS;
    }

    const OpenSslErrorScope errors;
    const Bio source{BIO_new_mem_buf(in, static_cast<int>(length))};
    const Bio filter{BIO_new(record->filter)};
    if (!source || !filter) {
        return WK_CALLER.fail(source ? "BIO_new failed" : "BIO_new_mem_buf failed");
    }
    if (chain(WK_CALLER, filter, source) != WK_SUCCESS) {
        return WK_FAILURE;
    }

    // The filter stops without a word where the text stops being base64, so a short result is a failure too.
    const int decoded = BIO_read(filter.get(), out, static_cast<int>(room));
    if (decoded <= 0 || static_cast<uint32_t>(decoded) != decodedLength({in, length})) {
        *count = 0;
        return WK_CALLER.fail("BIO_read read no data", WK_LEVEL_WARN);
    }
    *count = static_cast<uint32_t>(decoded);
    return WK_SUCCESS;
}

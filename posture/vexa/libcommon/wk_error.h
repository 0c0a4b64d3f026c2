// The result codes and the limits that the whole posture runtime shares.
//
// Unless a function says otherwise, it returns WK_SUCCESS or WK_FAILURE, answers a question with WK_SUCCESS for yes,
// takes a null pointer as a failure, and terminates every text that it writes, cutting it to fit.
#pragma once

#include "Export.h"

#include <cstddef>

enum wk_error : int {
    WK_SUCCESS = 0,
    WK_FAILURE = -1,
    WK_ERROR_CERTIFICATE = -2,
    WK_ERROR_GENERAL = -3,
    WK_ERROR_NO_ENTRY = -4,
    WK_ERROR_EXISTS = -5,
    WK_ERROR_TABLE_FULL = -6,
    WK_ERROR_PERMISSION = -7,
    WK_ERROR_INVALID_PARAMETER = -8,
    WK_ERROR_NO_MEMORY = -9,
    WK_ERROR_LAST = -10,
};

/// The size of a path buffer, terminator included.
constexpr size_t WK_MAX_PATH = 4096;

/// WK_SUCCESS for true, WK_FAILURE for false.
constexpr int wk_result(bool succeeded) {
    return succeeded ? WK_SUCCESS : WK_FAILURE;
}

/// A constant text for any `code`.
VEXA_C_API const char* wk_error_string(int code);

// The texts of the runtime's result codes.
#include "wk_error.h"

const char* wk_error_string(int code) {
    switch (code) {
    case WK_SUCCESS:
        return "Operation Success.";
    case WK_FAILURE:
        return "Operation Failed.";
    case WK_ERROR_CERTIFICATE:
        return "Certificate Security verification error";
    case WK_ERROR_GENERAL:
        return "General Error.";
    case WK_ERROR_NO_ENTRY:
        return "No such entry.";
    case WK_ERROR_EXISTS:
        return "Entry already exists.";
    case WK_ERROR_TABLE_FULL:
        return "Table is full.";
    case WK_ERROR_PERMISSION:
        return "Permission denied.";
    case WK_ERROR_INVALID_PARAMETER:
        return "Invalid parameter.";
    case WK_ERROR_NO_MEMORY:
        return "Cannot allocate necessary memory.";
    case WK_ERROR_LAST:
        return "Largest error number.";
    default:
        return "Error mapping error code to string";
    }
}

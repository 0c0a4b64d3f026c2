// The result codes of the socket library.
#pragma once

#include "Export.h"

enum socketErrCode : int {
    SOCKET_SUCCESS = 0,
    SOCKET_ERROR_GENERIC = -1,
    SOCKET_ERROR_INVALID_ADDRESS = -2,
    SOCKET_ERROR_INVALID_PARAMETER = -3,
    SOCKET_ERROR_ACCESS_DENIED = -4,
    SOCKET_ERROR_ADDRESS_IN_USE = -5,
    SOCKET_ERROR_CONNECTION_ABORTED = -6,
    SOCKET_ERROR_INTERRUPTED = -7,
    SOCKET_ERROR_CONNECTION_REFUSED = -8,
    SOCKET_ERROR_HOST_UNREACHABLE = -9,
    SOCKET_ERROR_BAD_PEER = -10,
    SOCKET_ERROR_TRY_AGAIN = -11,
    SOCKET_ERROR_NO_MEMORY = -12,
};

/// The code for an `errno` value.
VEXA_C_API int socketErrnoToCode(int error);

/// A constant text for any `code`. One that is not known is also logged.
VEXA_C_API const char* socketErrCode2Str(int code);

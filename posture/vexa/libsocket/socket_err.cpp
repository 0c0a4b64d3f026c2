// The texts of the socket library's result codes, and the system errors that they stand for.
#include "socket_err.h"

#include "wk_log.h"

#include <cerrno>

int socketErrnoToCode(int error) {
    switch (error) {
    case 0:
        return SOCKET_SUCCESS;
    case EAFNOSUPPORT:
    case EADDRNOTAVAIL:
        return SOCKET_ERROR_INVALID_ADDRESS;
    case ENOENT:
    case EBADF:
    case ENOTDIR:
    case EISDIR:
    case EINVAL:
    case EDOM:
    case ENOTSOCK:
    case EDESTADDRREQ:
    case EPROTOTYPE:
    case ENOPROTOOPT:
    case EISCONN:
    case ENOTCONN:
    case ELOOP:
    case ENAMETOOLONG:
    case EOPNOTSUPP:
        return SOCKET_ERROR_INVALID_PARAMETER;
    case EACCES:
    case EROFS:
        return SOCKET_ERROR_ACCESS_DENIED;
    case EADDRINUSE:
        return SOCKET_ERROR_ADDRESS_IN_USE;
    case EPIPE:
    case ECONNABORTED:
    case ECONNRESET:
        return SOCKET_ERROR_CONNECTION_ABORTED;
    case EINTR:
        return SOCKET_ERROR_INTERRUPTED;
    case ECONNREFUSED:
        return SOCKET_ERROR_CONNECTION_REFUSED;
    case ENETDOWN:
    case ENETUNREACH:
    case ETIMEDOUT:
    case EHOSTUNREACH:
        return SOCKET_ERROR_HOST_UNREACHABLE;
    case EAGAIN:
    case EINPROGRESS:
    case EALREADY:
        return SOCKET_ERROR_TRY_AGAIN;
    default:
        return SOCKET_ERROR_GENERIC;
    }
}

const char* socketErrCode2Str(int code) {
    switch (code) {
    case SOCKET_SUCCESS:
        return "Success";
    case SOCKET_ERROR_GENERIC:
        return "Generic Error";
    case SOCKET_ERROR_INVALID_ADDRESS:
        return "Invalid Address";
    case SOCKET_ERROR_INVALID_PARAMETER:
        return "Invalid Parameter";
    case SOCKET_ERROR_ACCESS_DENIED:
        return "Access Denied";
    case SOCKET_ERROR_ADDRESS_IN_USE:
        return "Address in use";
    case SOCKET_ERROR_CONNECTION_ABORTED:
        return "Connection Aborted";
    case SOCKET_ERROR_INTERRUPTED:
        return "Interrupted";
    case SOCKET_ERROR_CONNECTION_REFUSED:
        return "Connection refused";
    case SOCKET_ERROR_HOST_UNREACHABLE:
        return "Host unreachable";
    case SOCKET_ERROR_BAD_PEER:
        return "Bad peer";
    case SOCKET_ERROR_TRY_AGAIN:
        return "Try again";
    case SOCKET_ERROR_NO_MEMORY:
        return "No Memory";
    default:
        WK_LOG_ERRNO(WK_LEVEL_WARN, "Error mapping code(%d) to string", code);
        return "Default string";
    }
}

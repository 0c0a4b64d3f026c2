// Creates, binds and connects sockets, and moves bytes through them.
#include "socket.h"

#include "Owner.h"
#include "Sockets.h"
#include "wk_string.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

constexpr int kNoDescriptor = -1;

bool isOpen(const socket_handle* handle) {
    return handle && handle->fd != kNoDescriptor;
}

/// The code for the result of a system call, or the result itself when it is no failure.
int resultOf(ssize_t result) {
    return result < 0 ? socketErrnoToCode(errno) : static_cast<int>(result);
}

/// Makes a handle of the result of a call that opens a descriptor.
int adopt(UniqueFd descriptor, int domain, int type, socket_handle** out) {
    if (!descriptor) {
        return socketErrnoToCode(errno);
    }
    auto* handle = static_cast<socket_handle*>(std::calloc(1, sizeof(socket_handle)));
    if (!handle) {
        return SOCKET_ERROR_GENERIC;
    }
    handle->fd = descriptor.release();
    handle->domain = domain;
    handle->type = type;
    *out = handle;
    return SOCKET_SUCCESS;
}

int create(int domain, int type, int protocol, socket_handle** out) {
    return out ? adopt(platform::openSocket(domain, type, protocol), domain, type, out)
               : SOCKET_ERROR_INVALID_PARAMETER;
}

int checkDomain(const socket_handle* handle, int domain) {
    if (!isOpen(handle)) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    if (domain != AF_UNIX && domain != AF_INET && domain != AF_INET6) {
        return SOCKET_ERROR_GENERIC;
    }
    return domain == handle->domain ? SOCKET_SUCCESS : SOCKET_ERROR_INVALID_ADDRESS;
}

// These two store an address in the handle and return its length, or 0 when the texts name none.

socklen_t storeLocalAddress(socket_handle& handle, const char* path) {
    static_assert(SOCKET_MAX_PATH <= sizeof sockaddr_un::sun_path);
    if (wk_is_null_or_empty(path)) {
        return 0;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t pathLength = wk_strlcpyA(address.sun_path, path, SOCKET_MAX_PATH);
    std::memcpy(&handle.addr, &address, sizeof address);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + pathLength);
}

socklen_t storeNetworkAddress(socket_handle& handle, int type, const char* host, const char* port) {
    const char* node = wk_is_null_or_empty(host) ? nullptr : host;
    addrinfo hints{};
    hints.ai_flags = node ? 0 : AI_PASSIVE;
    hints.ai_family = handle.domain;
    hints.ai_socktype = type;
    addrinfo* first = nullptr;
    if (wk_is_null_or_empty(port) || getaddrinfo(node, port, &hints, &first) != 0) {
        return 0;
    }
    const Owner<addrinfo, freeaddrinfo> results{first};
    handle.addr = {};
    std::memcpy(&handle.addr, first->ai_addr, first->ai_addrlen);
    return first->ai_addrlen;
}

/// Calls `bind` or `connect` with the address that was just stored.
int useAddress(decltype(&::connect) call, const socket_handle& handle, socklen_t length) {
    if (length == 0) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    return resultOf(call(handle.fd, reinterpret_cast<const sockaddr*>(&handle.addr), length));
}

int bindLocal(socket_handle& handle, const char* path) {
    if (wk_is_null_or_empty(path)) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    if (struct stat existing{}; lstat(path, &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode) || unlink(path) != 0) {
            return SOCKET_ERROR_INVALID_PARAMETER;
        }
    } else if (errno != ENOENT) {
        return SOCKET_ERROR_GENERIC;
    }
    const int result = useAddress(::bind, handle, storeLocalAddress(handle, path));
    if (result == SOCKET_SUCCESS) {
        // Kept apart from `addr`, where a later connect puts the path of someone else's socket.
        wk_strlcpyA(handle.bound_path, path, sizeof handle.bound_path);
    }
    return result;
}

} // namespace

int socket_init() {
    return SOCKET_SUCCESS;
}

int socket_cleanup() {
    return SOCKET_SUCCESS;
}

int socket_noop() {
    return SOCKET_SUCCESS;
}

int socket_create(int domain, int type, socket_handle** out) {
    if (domain == AF_UNIX) {
        return create(domain, type, 0, out);
    }
    if ((domain != AF_INET && domain != AF_INET6) || (type != SOCK_STREAM && type != SOCK_DGRAM)) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    return create(domain, type, type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP, out);
}

int socket_create_icmp(socket_handle** out) {
    return create(AF_INET, SOCK_DGRAM, IPPROTO_ICMP, out);
}

void socket_close(socket_handle* handle) {
    const Malloced<socket_handle> record{handle};
    if (isOpen(handle)) {
        close(handle->fd);
    }
    if (handle && !wk_is_null_or_empty(handle->bound_path)) {
        unlink(handle->bound_path);
    }
}

int socket_shutdown(socket_handle* handle, int how) {
    return isOpen(handle) ? shutdown(handle->fd, how) : SOCKET_ERROR_GENERIC;
}

int socket_bind(socket_handle* handle, int domain, const char* host, const char* port) {
    if (const int refusal = checkDomain(handle, domain)) {
        return refusal;
    }
    if (domain == AF_UNIX) {
        return bindLocal(*handle, host);
    }
    return useAddress(::bind, *handle, storeNetworkAddress(*handle, handle->type, host, port));
}

int socket_listen(socket_handle* handle, int backlog) {
    if (!isOpen(handle)) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    fcntl(handle->fd, F_SETFD, FD_CLOEXEC);
    return resultOf(listen(handle->fd, backlog));
}

int socket_accept(socket_handle* handle, socket_handle** out) {
    if (!isOpen(handle) || !out) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    const int domain = handle->domain;
    const int type = handle->type;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int result =
        adopt(UniqueFd{accept(handle->fd, reinterpret_cast<sockaddr*>(&peer), &length)}, domain, type, out);
    if (result == SOCKET_SUCCESS) {
        (*out)->addr = peer;
    }
    return result;
}

int socket_connect(socket_handle* handle, int domain, const char* host, const char* port) {
    if (const int refusal = checkDomain(handle, domain)) {
        return refusal;
    }
    if (domain == AF_UNIX) {
        return useAddress(::connect, *handle, storeLocalAddress(*handle, host));
    }
    if (domain == AF_INET && wk_is_null_or_empty(host)) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    return useAddress(::connect, *handle, storeNetworkAddress(*handle, SOCK_STREAM, host, port));
}

int socket_recv(socket_handle* handle, void* buffer, int length) {
    if (!isOpen(handle) || !buffer || length <= 0) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    // Read first: another thread may free the handle while this one is blocked.
    const bool isStream = handle->type == SOCK_STREAM;
    const ssize_t received = recv(handle->fd, buffer, static_cast<size_t>(length), 0);
    return received == 0 && isStream ? SOCKET_ERROR_CONNECTION_ABORTED : resultOf(received);
}

int socket_send(socket_handle* handle, const void* buffer, size_t length) {
    if (!isOpen(handle) || !buffer || length == 0) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    return resultOf(platform::sendWithoutSignal(handle->fd, buffer, std::min<size_t>(length, INT_MAX)));
}

int socket_set_reuseaddr(socket_handle* handle) {
    if (!isOpen(handle)) {
        return SOCKET_ERROR_GENERIC;
    }
    const int on = 1;
    return resultOf(setsockopt(handle->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on));
}

int socket_set_nonblocking(socket_handle* handle) {
    const int flags = handle ? fcntl(handle->fd, F_GETFL) : -1;
    return flags < 0 ? SOCKET_ERROR_GENERIC : resultOf(fcntl(handle->fd, F_SETFL, flags | O_NONBLOCK));
}

int socket_get_error(socket_handle* handle) {
    int error = 0;
    socklen_t size = sizeof error;
    if (!isOpen(handle) || getsockopt(handle->fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return SOCKET_ERROR_GENERIC;
    }
    return socketErrnoToCode(error);
}

int socket_get_fd(const socket_handle* handle) {
    return handle ? handle->fd : kNoDescriptor;
}

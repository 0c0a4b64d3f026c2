// The differences between the sockets of macOS and of Linux.
#pragma once

#include "UniqueFd.h"

#include <fcntl.h>
#include <sys/socket.h>

namespace platform {

/// A new socket that is closed on exec. Empty, with `errno` set, on failure.
inline UniqueFd openSocket(int domain, int type, int protocol) {
#ifdef SOCK_CLOEXEC
    return UniqueFd{::socket(domain, type | SOCK_CLOEXEC, protocol)};
#else
    UniqueFd descriptor{::socket(domain, type, protocol)};
    if (descriptor) {
        fcntl(descriptor.get(), F_SETFD, FD_CLOEXEC);
    }
    return descriptor;
#endif
}

/// `send`, to which a closed peer is the error EPIPE and not a signal.
inline ssize_t sendWithoutSignal(int fd, const void* bytes, size_t length) {
#ifdef MSG_NOSIGNAL
    return ::send(fd, bytes, length, MSG_NOSIGNAL);
#else
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
    return ::send(fd, bytes, length, 0);
#endif
}

} // namespace platform

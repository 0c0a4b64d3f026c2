// Local, IPv4 and IPv6 sockets behind one handle. Domains and types are the system's: AF_INET, SOCK_STREAM.
//
// Unless a function says otherwise, it returns a `socketErrCode` and refuses a null pointer or a handle without a
// descriptor. One thread may receive on a handle while another sends on it or shuts it down.
#pragma once

#include "socket_err.h"
#include "wk_process.h"

#include <cstddef>
#include <cstdint>
#include <sys/socket.h>

/// The room for the path of a local socket, terminator included. A longer path is cut.
constexpr size_t SOCKET_MAX_PATH = 104;

struct socket_handle {
    /// -1 for none.
    int32_t fd;
    int32_t domain;
    int32_t type;
    /// The address last bound or connected to; the peer's for an accepted connection.
    sockaddr_storage addr;
    /// The socket file that this handle made and removes on closing, or empty.
    char bound_path[SOCKET_MAX_PATH];
};

// Life cycle

/// These three have no effect on this system, and succeed.
VEXA_C_API int socket_init();
VEXA_C_API int socket_cleanup();
VEXA_C_API int socket_noop();

/// A handle that the caller releases with `socket_close`. `*out` is written only on success.
VEXA_C_API int socket_create(int domain, int type, socket_handle** out);
/// The same for an IPv4 datagram socket that speaks ICMP.
VEXA_C_API int socket_create_icmp(socket_handle** out);
/// Frees the handle, which may be null. It does not wake a thread that is blocked on it; `socket_shutdown` does.
VEXA_C_API void socket_close(socket_handle* handle);
/// Returns 0 or -1, as `shutdown` does.
VEXA_C_API int socket_shutdown(socket_handle* handle, int how);

// Addresses are texts: a host and a port, or in the local domain a path in place of the host and no port.
// `domain` must be the handle's.

/// No host means every address. A socket file at a local path is replaced; any other file there is refused.
VEXA_C_API int socket_bind(socket_handle* handle, int domain, const char* host, const char* port);
VEXA_C_API int socket_listen(socket_handle* handle, int backlog);
/// As `socket_create`, but the new descriptor stays open across an exec.
VEXA_C_API int socket_accept(socket_handle* handle, socket_handle** out);
/// Tries the host's first address. Only IPv6 may go without a host.
VEXA_C_API int socket_connect(socket_handle* handle, int domain, const char* host, const char* port);

// Transfer. Each makes one system call and returns the number of bytes, which may be fewer than asked, or a code.
// A peer that has closed a stream gives SOCKET_ERROR_CONNECTION_ABORTED: never 0, and never a signal.

VEXA_C_API int socket_recv(socket_handle* handle, void* buffer, int length);
VEXA_C_API int socket_send(socket_handle* handle, const void* buffer, size_t length);

// Options and queries

VEXA_C_API int socket_set_reuseaddr(socket_handle* handle);
VEXA_C_API int socket_set_nonblocking(socket_handle* handle);
/// Takes the socket's pending error, such as the outcome of a connect that did not block.
VEXA_C_API int socket_get_error(socket_handle* handle);
/// The descriptor, which stays the handle's; -1 for null.
VEXA_C_API int socket_get_fd(const socket_handle* handle);

// For IPv4 streams only. Ports are in host byte order.

VEXA_C_API int socket_get_local_port(const socket_handle* handle, uint16_t* port);
/// Finds the process on this machine that holds the peer's port, among those that the caller may inspect.
/// Fills in its id and path, not its name.
VEXA_C_API int socket_get_peer_process_info(const socket_handle* handle, wk_process_info* process, uint16_t* port);

// The two ends of a TCP connection: our port, and the process behind the peer's.
#include "socket.h"

#include "ProcessList.h"
#include "wk_log.h"
#include "wk_string.h"

#include <algorithm>
#include <cstring>
#include <libproc.h>
#include <netinet/in.h>
#include <span>

namespace {

bool checkIpv4Stream(const WkLogSite& site, const socket_handle* handle, bool hasOutputs) {
    if (!handle || !hasOutputs) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Invalid input parameter");
    } else if (handle->fd == -1) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Invalid socket_desc");
    } else if (handle->domain != AF_INET) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Unsupported peer socket family (%d)", handle->domain);
    } else if (handle->type != SOCK_STREAM) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Expected peer socket(TCP)");
    } else {
        return true;
    }
    return false;
}

bool isTcpSocketOnPort(int pid, const proc_fdinfo& descriptor, const sockaddr_in& address) {
    socket_fdinfo info{};
    return descriptor.proc_fdtype == PROX_FDTYPE_SOCKET &&
           proc_pidfdinfo(pid, descriptor.proc_fd, PROC_PIDFDSOCKETINFO, &info, sizeof info) == sizeof info &&
           info.psi.soi_family == address.sin_family && info.psi.soi_kind == SOCKINFO_TCP &&
           info.psi.soi_proto.pri_tcp.tcpsi_ini.insi_lport == address.sin_port;
}

bool holdsPort(const WkLogSite& site, int pid, const sockaddr_in& address) {
    const int room = proc_pidinfo(pid, PROC_PIDLISTFDS, 0, nullptr, 0);
    if (room <= 0) {
        WK_LOG_AT(site, WK_LEVEL_WARN, "Unable to get size of PIDLISTFDS for process pid(%d)", pid);
        return false;
    }
    const Malloced<proc_fdinfo> buffer{static_cast<proc_fdinfo*>(std::malloc(static_cast<size_t>(room)))};
    if (!buffer) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Failed to allocate memory for proc_fdinfos: %d", room);
        return false;
    }
    const int size = proc_pidinfo(pid, PROC_PIDLISTFDS, 0, buffer.get(), room);
    if (size <= 0) {
        WK_LOG_AT(site, WK_LEVEL_WARN, "Unable to get proc_pidinfo for process pid(%d)", pid);
        return false;
    }
    const std::span descriptors{buffer.get(), static_cast<size_t>(size) / sizeof(proc_fdinfo)};
    return std::ranges::any_of(descriptors, [&](const auto& one) { return isTcpSocketOnPort(pid, one, address); });
}

int socket_get_peer_process_info_impl(const sockaddr_in& address, wk_process_info& process, uint16_t& port) {
    const ProcessList all{wk_get_process_list()};
    if (!all) {
        WK_LOG_WARN("Process list is empty");
        return SOCKET_ERROR_GENERIC;
    }
    for (const wk_process_info& candidate : all) {
        if (holdsPort(__func__, static_cast<int>(candidate.pid), address)) {
            port = ntohs(address.sin_port);
            process.pid = candidate.pid;
            wk_strlcpyA(process.path, candidate.path, sizeof process.path);
            return SOCKET_SUCCESS;
        }
    }
    return SOCKET_ERROR_GENERIC;
}

} // namespace

int socket_get_local_port(const socket_handle* handle, uint16_t* port) {
    if (!checkIpv4Stream(__func__, handle, port != nullptr)) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (const int result = getsockname(handle->fd, reinterpret_cast<sockaddr*>(&address), &length); result != 0) {
        WK_LOG_ERROR("socket_get_client_port failed with error code %d", result);
        return result;
    }
    *port = ntohs(address.sin_port);
    return SOCKET_SUCCESS;
}

int socket_get_peer_process_info(const socket_handle* handle, wk_process_info* process, uint16_t* port) {
    if (!checkIpv4Stream(__func__, handle, process && port)) {
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    sockaddr_in peer{};
    std::memcpy(&peer, &handle->addr, sizeof peer);
    return socket_get_peer_process_info_impl(peer, *process, *port);
}

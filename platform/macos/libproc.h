// The part of libproc that the library uses: the descriptors of a process and the ports of its TCP sockets.
#pragma once

#include <cstdint>

constexpr int PROC_PIDLISTFDS = 1;
constexpr int PROC_PIDFDSOCKETINFO = 3;

/// The only kind of descriptor that is told apart; every other has the type 0.
constexpr std::uint32_t PROX_FDTYPE_SOCKET = 2;

struct proc_fdinfo {
    std::int32_t proc_fd;
    std::uint32_t proc_fdtype;
};

/// Any socket of which nothing more is known.
constexpr int SOCKINFO_GENERIC = 0;
constexpr int SOCKINFO_TCP = 2;

struct socket_fdinfo {
    struct {
        int soi_family;
        int soi_kind;
        struct {
            struct {
                struct {
                    /// In network byte order.
                    int insi_lport;
                } tcpsi_ini;
            } pri_tcp;
        } soi_proto;
    } psi;
};

// Both return the number of bytes written, or 0 with `errno` set.
extern "C" {

/// PROC_PIDLISTFDS: as many `proc_fdinfo` as fit; without `buffer`, the size that all of them need.
int proc_pidinfo(int pid, int flavor, std::uint64_t argument, void* buffer, int size);
/// PROC_PIDFDSOCKETINFO: a `socket_fdinfo`.
int proc_pidfdinfo(int pid, int fd, int flavor, void* buffer, int size);
}

// The descriptors and TCP sockets of a process, made from /proc.
#include <libproc.h>

#include "ProcFs.h"
#include "ReadFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/xattr.h>

namespace {

namespace procfs = platform::procfs;

struct TcpProtocol {
    std::string_view name;
    int family;
    std::string_view table;
};

constexpr TcpProtocol kTcpProtocols[] = {{"TCP", AF_INET, "net/tcp"}, {"TCPv6", AF_INET6, "net/tcp6"}};

int failWith(int error) {
    errno = error;
    return 0;
}

std::string descriptorPath(int pid, int fd) {
    return procfs::pathOf(pid, "fd/" + std::to_string(fd));
}

/// The inode, in decimal, of the socket behind a descriptor. It is taken from the link, "socket:[inode]", because
/// looking at the file itself would hang on a descriptor of a dead network mount.
std::optional<std::string> socketInode(const std::string& descriptor) {
    constexpr std::string_view kPrefix = "socket:[";
    const std::string target = procfs::readLink(descriptor).value_or("");
    if (!target.starts_with(kPrefix)) {
        return std::nullopt;
    }
    return target.substr(kPrefix.size(), target.size() - kPrefix.size() - 1);
}

/// Asking the socket itself spares a search of the tables, which are slow to read, for each one that is not TCP.
const TcpProtocol* tcpProtocolOf(const std::string& descriptor) {
    char name[32] = "";
    getxattr(descriptor.c_str(), "system.sockprotoname", name, sizeof name - 1);
    const auto* found = std::ranges::find(kTcpProtocols, std::string_view(name), &TcpProtocol::name);
    return found != std::end(kTcpProtocols) ? found : nullptr;
}

/// 0 for a socket that is neither listening nor connected.
std::uint16_t localPort(const std::string& tablePath, std::string_view inode) {
    enum Column { LocalAddress = 1, Inode = 9 };
    constexpr int kHexadecimal = 16;

    const std::string table = platform::readRegularFile(tablePath).value_or("");
    for (const std::string_view row : procfs::split(table, '\n')) {
        const auto columns = procfs::split(row, ' ');
        if (columns.size() > Inode && columns[Inode] == inode) {
            const std::string_view address = columns[LocalAddress];
            return static_cast<std::uint16_t>(procfs::toNumber(address.substr(address.find(':') + 1), kHexadecimal));
        }
    }
    return 0;
}

} // namespace

int proc_pidinfo(int pid, int flavor, std::uint64_t /*argument*/, void* buffer, int size) {
    if (flavor != PROC_PIDLISTFDS || size < 0) {
        return failWith(EINVAL);
    }
    auto descriptors = procfs::listNumbers(procfs::pathOf(pid, "fd"));
    if (!descriptors) {
        return 0;
    }
    if (buffer) {
        descriptors->resize(std::min(descriptors->size(), static_cast<size_t>(size) / sizeof(proc_fdinfo)));
        std::ranges::transform(*descriptors, static_cast<proc_fdinfo*>(buffer), [pid](int fd) {
            const bool isSocket = socketInode(descriptorPath(pid, fd)).has_value();
            return proc_fdinfo{.proc_fd = fd, .proc_fdtype = isSocket ? PROX_FDTYPE_SOCKET : 0};
        });
    }
    return static_cast<int>(descriptors->size() * sizeof(proc_fdinfo));
}

int proc_pidfdinfo(int pid, int fd, int flavor, void* buffer, int size) {
    socket_fdinfo info{};
    if (flavor != PROC_PIDFDSOCKETINFO || !buffer || size < static_cast<int>(sizeof info)) {
        return failWith(EINVAL);
    }
    const std::string descriptor = descriptorPath(pid, fd);
    const auto inode = socketInode(descriptor);
    if (!inode) {
        return failWith(ENOTSOCK);
    }
    if (const TcpProtocol* protocol = tcpProtocolOf(descriptor)) {
        info.psi.soi_family = protocol->family;
        info.psi.soi_kind = SOCKINFO_TCP;
        info.psi.soi_proto.pri_tcp.tcpsi_ini.insi_lport =
            htons(localPort(procfs::pathOf(pid, protocol->table), *inode));
    }
    std::memcpy(buffer, &info, sizeof info);
    return sizeof info;
}

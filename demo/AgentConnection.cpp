// Sockets and framing for the stand-in agent.
#include "AgentConnection.h"

#include "Posix.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// Carries records over a loopback TCP connection in frames: this header, in the machine's own byte
// order, then the payload. listenOnLoopback() makes the listener, and constructing an
// AgentConnection on it blocks until a peer connects. After that send() writes header and payload
// as one string, and receive() reads the header first to learn how much payload follows. Both
// throw Disconnected when the transfer fails.
struct FrameHeader {
    /// Of the whole frame.
    uint32_t length;
    uint32_t type;
};

/// Far more than any request needs.
constexpr uint32_t kLongestRequest = 65536;

void switchOn(const UniqueFd& socket, int level, int option) {
    const int on = 1;
    setsockopt(socket.get(), level, option, &on, sizeof on);
}

} // namespace

UniqueFd listenOnLoopback(uint16_t port) {
    UniqueFd listener{socket(AF_INET, SOCK_STREAM, 0)};
    switchOn(listener, SOL_SOCKET, SO_REUSEADDR);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.get(), SOMAXCONN) != 0) {
        return {};
    }
    return listener;
}

AgentConnection::AgentConnection(const UniqueFd& listener) : m_socket(accept(listener.get(), nullptr, nullptr)) {
    // Messages that belong together then arrive together.
    switchOn(m_socket, IPPROTO_TCP, TCP_NODELAY);
}

void AgentConnection::send(MsgType type, const std::string& payload) {
    // A payload of 10 bytes gives the length 18, as the header's own 8 bytes count too.
    const FrameHeader header{.length = static_cast<uint32_t>(sizeof header + payload.size()), .type = type};
    if (!platform::writeAll(m_socket.get(),
                            std::string(reinterpret_cast<const char*>(&header), sizeof header) + payload)) {
        throw Disconnected{};
    }
}

Request AgentConnection::receive() {
    FrameHeader header{};
    read(&header, sizeof header);
    // The lower bound keeps the subtraction below from wrapping: a length of 4 would give 4 - 8, a
    // huge unsigned size. The upper bound limits what is allocated before the payload has come.
    if (header.length < sizeof header || header.length > kLongestRequest) {
        throw Disconnected{};
    }
    Request request{.type = header.type, .payload = std::string(header.length - sizeof header, '\0')};
    read(request.payload.data(), request.payload.size());
    return request;
}

bool AgentConnection::hasRequest(std::chrono::milliseconds limit) {
    pollfd watched{.fd = m_socket.get(), .events = POLLIN, .revents = 0};
    // A peer that hangs up also ends the wait, so after true receive() may still throw
    // Disconnected.
    return poll(&watched, 1, static_cast<int>(limit.count())) > 0;
}

void AgentConnection::read(void* buffer, size_t size) {
    if (size > 0 && recv(m_socket.get(), buffer, size, MSG_WAITALL) != static_cast<ssize_t>(size)) {
        throw Disconnected{};
    }
}

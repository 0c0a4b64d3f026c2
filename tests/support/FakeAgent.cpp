/*
 * Plays a server on the loopback interface with blocking sockets, where poll puts a time limit on
 * each wait. The constructor listens, accept() sets the connection that the other methods use, and
 * receive() cuts the incoming stream into frames by their length prefix.
 */
#include "FakeAgent.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>

namespace test {
namespace {

bool await(const UniqueFd& socket, short events, std::chrono::milliseconds limit) {
    pollfd watched{.fd = socket.get(), .events = events, .revents = 0};
    int ready = 0;
    do {
        // A signal restarts the wait with the full limit. A hang-up or an error also counts as
        // ready, and the send or receive that follows then reports it.
        ready = poll(&watched, 1, static_cast<int>(limit.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void switchOn(const UniqueFd& socket, int level, int option) {
    const int on = 1;
    setsockopt(socket.get(), level, option, &on, sizeof on);
}

/// Appends to `bytes` until it is `size` long.
bool fill(const UniqueFd& socket, std::string& bytes, size_t size, std::chrono::milliseconds limit) {
    // What `bytes` already holds counts towards `size`, so receive() can read the prefix first and
    // then extend the same string to the whole frame.
    size_t filled = bytes.size();
    bytes.resize(size);
    while (filled < size && await(socket, POLLIN, limit)) {
        const ssize_t count = recv(socket.get(), &bytes[filled], size - filled, 0);
        if (count <= 0) {
            break;
        }
        filled += static_cast<size_t>(count);
    }
    return filled == size;
}

/// Sends what fits and takes it off `bytes`. False when the other end has gone.
bool sendSome(const UniqueFd& socket, std::string_view& bytes) {
    const ssize_t count = send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count < 0) {
        // A full send buffer is no failure: nothing is taken off, and the caller waits for room
        // before it tries again.
        return errno == EAGAIN;
    }
    bytes.remove_prefix(static_cast<size_t>(count));
    return true;
}

} // namespace

FakeAgent::FakeAgent(uint16_t port, int backlog) : m_listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Lets a new agent bind the port while connections of an earlier one linger in TIME_WAIT.
    switchOn(m_listener, SOL_SOCKET, SO_REUSEADDR);
    if (bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener.get(), backlog) != 0) {
        throw std::system_error(errno, std::generic_category(), "listening on port " + std::to_string(port));
    }
}

bool FakeAgent::accept(std::chrono::milliseconds limit) {
    if (!await(m_listener, POLLIN, limit)) {
        return false;
    }
    m_connection = UniqueFd{accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC)};
    switchOn(m_connection, IPPROTO_TCP, TCP_NODELAY);
    return static_cast<bool>(m_connection);
}

bool FakeAgent::sendBytes(std::string_view bytes) {
    while (sendSome(m_connection, bytes)) {
        if (bytes.empty() || !await(m_connection, POLLOUT, kDeadline)) {
            break;
        }
    }
    return bytes.empty();
}

std::string FakeAgent::receive(std::chrono::milliseconds limit) {
    uint32_t length = 0;
    std::string frame;
    if (!fill(m_connection, frame, sizeof length, limit)) {
        return "";
    }
    for (size_t i = 0; i < sizeof length; ++i) {
        // The prefix is little-endian and counts itself: 0C 01 00 00 gives 12 + 256 = 268, so 264
        // more bytes follow. A length below 4 makes the next fill() fail, and the result is empty.
        length |= uint32_t{static_cast<unsigned char>(frame[i])} << (8 * i);
    }
    return fill(m_connection, frame, length, kDeadline) ? frame : "";
}

bool FakeAgent::awaitClose() {
    char discarded[65536];
    while (await(m_connection, POLLIN, kDeadline)) {
        // Zero is an orderly close and a negative count an error such as a reset; both count as
        // closed.
        if (recv(m_connection.get(), discarded, sizeof discarded, 0) <= 0) {
            return true;
        }
    }
    return false;
}

std::jthread FakeAgent::flood(std::string bytes) {
    // The thread owns the bytes that `rest` views, but it uses this agent's connection, so the
    // agent has to outlive it.
    return std::jthread([this, all = std::move(bytes)](const std::stop_token& stop) {
        std::string_view rest = all;
        while (!stop.stop_requested() && sendSome(m_connection, rest)) {
            if (rest.empty()) {
                rest = all;
            } else {
                // The short wait lets a stop request be noticed even when the other end reads
                // nothing.
                await(m_connection, POLLOUT, std::chrono::milliseconds{10});
            }
        }
    });
}

} // namespace test

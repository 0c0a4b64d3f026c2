/*
 * Binds a local datagram socket and empties it from a background thread into a list. The thread
 * and received() both go through drain(), whose mutex guards that list.
 */
#include "DatagramSink.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace test {

DatagramSink::DatagramSink(std::filesystem::path path)
    : m_path(std::move(path)), m_socket(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    // A fixture's member is made before its test is skipped, and the path is then the machine's own.
    if (!getenv("VEXA_TEST_SANDBOX")) {
        // The thread stays unstarted, which tells the destructor that the path is not ours to
        // remove.
        return;
    }
    std::filesystem::create_directories(m_path.parent_path());
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    m_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << m_path;

    m_reader = std::jthread([this](const std::stop_token& stop) {
        pollfd readable{.fd = m_socket.get(), .events = POLLIN, .revents = 0};
        while (!stop.stop_requested()) {
            poll(&readable, 1, -1);
            drain();
        }
    });
}

DatagramSink::~DatagramSink() {
    if (!m_reader.joinable()) {
        return;
    }
    m_reader.request_stop();
    // The thread's poll has no timeout, so the shutdown wakes it, after the stop request that it
    // then has to see.
    shutdown(m_socket.get(), SHUT_RDWR);
    std::filesystem::remove(m_path);
}

std::vector<std::string> DatagramSink::received() {
    // Picks up datagrams that are queued but that the thread has not read yet.
    drain();
    const std::lock_guard lock{m_mutex};
    return m_received;
}

void DatagramSink::drain() {
    // Held across receiving and appending, so two drains at once cannot swap the order.
    const std::lock_guard lock{m_mutex};
    char datagram[1 << 16];
    for (ssize_t size = 0; (size = recv(m_socket.get(), datagram, sizeof datagram, MSG_DONTWAIT)) > 0;) {
        m_received.emplace_back(datagram, static_cast<size_t>(size));
    }
}

} // namespace test

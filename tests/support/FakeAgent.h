// The agent's end of the link, for a test to play: a real listener, with frames in and out as literal bytes.
#pragma once

#include "Sandbox.h"
#include "UniqueFd.h"
#include "Wire.h"

#include <thread>

namespace test {

constexpr uint16_t kAgentPort = 60010;
constexpr uint16_t kWebAgentPort = 60011;

/// Listens while it lives, and serves one connection at a time. One thread may send while another receives.
/// The ports are fixed, so a test that uses it is `Sandboxed`.
class FakeAgent {
public:
    /// Throws when the port is taken.
    explicit FakeAgent(uint16_t port = kAgentPort, int backlog = 16);

    /// Waits for the next connection, which replaces the current one.
    [[nodiscard]] bool accept(std::chrono::milliseconds limit = kDeadline);
    /// Closes the connection and goes on listening.
    void disconnect() { m_connection.close(); }

    /// Sends one frame. False when the other end has gone.
    bool send(uint32_t id, std::string_view payload = "") { return sendBytes(wire::frame(id, payload)); }
    bool sendBytes(std::string_view bytes);

    /// The next whole frame, to compare with `wire::frame`. Empty when the connection ends or none comes in time.
    std::string receive(std::chrono::milliseconds limit = kDeadline);
    /// Reads on until the other end closes the connection. False when it does not in time.
    [[nodiscard]] bool awaitClose();

    /// A thread that sends `bytes` over and over until it is destroyed or the other end has gone.
    [[nodiscard]] std::jthread flood(std::string bytes);

private:
    UniqueFd m_connection;
    /// Closed first, or the link would find it again when the connection ends.
    UniqueFd m_listener;
};

} // namespace test

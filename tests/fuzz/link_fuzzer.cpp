// The agent's byte stream, cut anywhere, through the link and the agent client to the notices.
//
// The input is the stream from its start, and from its end backwards the lengths of the pieces in which the stream
// arrives: 1 to 255 bytes, or 0 for all that is left. After the last piece the agent ends the connection.
#include "FuzzedHost.h"
#include "Fuzzing.h"

#include "IpcWrap.h"
#include "NacApi.h"
#include "NacShim.h"
#include "UniqueFd.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <linux/tcp.h>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>

namespace {

constexpr uint16_t kAgentPort = 60010;

/// The address of either end of a connection, as `getsockname` or `getpeername` gives it; empty for what is none.
sockaddr_in addressOf(int socket, int (*get)(int, sockaddr*, socklen_t*)) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (get(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET) {
        return {};
    }
    return address;
}

/// The link's end of the agent's connection. It lies in this process, so its queue shows how far the link has read.
int linkEndOf(int agentEnd) {
    const sockaddr_in linkAddress = addressOf(agentEnd, getpeername);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int descriptor = std::stoi(entry.path().filename());
        const sockaddr_in address = addressOf(descriptor, getsockname);
        if (descriptor != agentEnd && address.sin_family == AF_INET && address.sin_port == linkAddress.sin_port &&
            address.sin_addr.s_addr == linkAddress.sin_addr.s_addr) {
            return descriptor;
        }
    }
    fuzz::require(false, "the link's end of the connection is found");
    return -1;
}

/// Whether the link has taken in all that was sent, and read it. True once the link has closed its end.
bool hasRead(int linkEnd, uint64_t sent) {
    tcp_info info{};
    socklen_t size = sizeof info;
    int unread = 0;
    if (getsockopt(linkEnd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || ioctl(linkEnd, FIONREAD, &unread) != 0) {
        return true;
    }
    return info.tcpi_bytes_received >= sent && unread == 0;
}

/// Passes what the link reports to the agent client, up to the end of the first connection. The link then stops
/// itself, so that nothing follows.
class Relay final : public IpcWrap::IObserver {
public:
    Relay(IpcWrap& link, NacApi& client) : m_link(link), m_client(client) {}

    void MessageHandler(const InterModuleMessage& message) override { m_client.MessageHandler(message); }

    void EventHandler(IpcWrap::EVENT event) override {
        m_client.EventHandler(event);
        if (event == IpcWrap::DISCONNECT) {
            m_link.Stop();
            const std::lock_guard lock{m_mutex};
            m_bEnded = true;
            m_ended.notify_all();
        }
    }

    bool ended() {
        const std::lock_guard lock{m_mutex};
        return m_bEnded;
    }

    void awaitEnd() {
        std::unique_lock lock{m_mutex};
        m_ended.wait(lock, [this] { return m_bEnded; });
    }

private:
    IpcWrap& m_link;
    NacApi& m_client;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
};

/// The plug-in object with a host that checks every notice, and the agent client that feeds it.
class Session final : fuzz::Host {
public:
    explicit Session(std::string_view input) : m_input(reinterpret_cast<const uint8_t*>(input.data()), input.size()) {
        m_client.Register(&m_plugin);
        m_plugin.Register("fuzzer", 1, this, this);
        fuzz::watchLog();
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session() {
        m_plugin.Unregister();
        m_client.Unregister();
    }

    void play() {
        static const UniqueFd listener = fuzz::listenOn(kAgentPort);
        IpcWrap link;
        link.SetPort(kAgentPort);
        Relay relay{link, m_client};
        fuzz::require(link.Start(&relay), "the link starts");
        const UniqueFd agentEnd{static_cast<int>(TEMP_FAILURE_RETRY(accept(listener.get(), nullptr, nullptr)))};
        fuzz::require(static_cast<bool>(agentEnd), "the link connects");
        const int linkEnd = linkEndOf(agentEnd.get());

        // Each piece waits until the link has read the one before, so that the link sees the cuts where they are.
        uint64_t sent = 0;
        while (m_input.remaining_bytes() > 0 && !relay.ended()) {
            const uint8_t length = m_input.ConsumeIntegral<uint8_t>();
            const std::string piece = m_input.ConsumeBytesAsString(length == 0 ? m_input.remaining_bytes() : length);
            const ssize_t written = send(agentEnd.get(), piece.data(), piece.size(), MSG_NOSIGNAL);
            sent += written > 0 ? static_cast<uint64_t>(written) : 0;
            while (!relay.ended() && !hasRead(linkEnd, sent)) {
                std::this_thread::yield();
            }
        }
        shutdown(agentEnd.get(), SHUT_WR);
        relay.awaitEnd();
        link.Stop();
    }

private:
    FuzzedDataProvider m_input;
    CNacApiShim m_plugin;
    NacApi m_client;
};

} // namespace

void fuzz::run(std::string_view input) {
    Session(input).play();
}

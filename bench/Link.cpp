// The far ends of the timed connections.
#include "Link.h"

#include "EnglishTexts.h"
#include "Messages.h"
#include "PluginEntryPoints.h"

#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace bench {
namespace {

// Times how long a far end takes to deal with frames that a fake agent sends it. Link::time()
// stamps the start, sends, and sleeps until the far end's thread calls arrive(), which stamps the
// end; the two share one optional time point under a mutex. BareLink calls arrive() when a frame
// has been read, PluginLink when a notice with a certain text reaches it as the host.
constexpr char kSystemLog[] = "/dev/log";
constexpr char kGreeted[] = "greeted";

void require(bool done, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string("failed to ") + what);
    }
}

} // namespace

Nanoseconds Link::time(std::string_view frames, int rounds) {
    Nanoseconds total{};
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        require(m_agent.sendBytes(frames), "send");
        std::unique_lock lock{m_mutex};
        // The predicate also covers an arrival that came before this thread began to wait.
        require(m_arrived.wait_for(lock, test::kDeadline, [this] { return m_arrival.has_value(); }), "end a round");
        // Emptying the arrival makes the next round wait for its own; a value left here would end
        // that round at once.
        total += *std::exchange(m_arrival, std::nullopt) - start;
    }
    return total / rounds;
}

void Link::arrive() {
    // Read before the lock is taken, so that waiting for the mutex is not timed.
    const Clock::time_point now = Clock::now();
    {
        const std::scoped_lock lock{m_mutex};
        m_arrival = now;
    }
    m_arrived.notify_one();
}

BareLink::BareLink(size_t frameSize) : Link(test::kWebAgentPort) {
    UniqueFd connection{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(test::kWebAgentPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    require(connect(connection.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && m_agent.accept(),
            "connect");

    m_receiver = std::jthread([this, frameSize, connection = std::move(connection)] {
        std::string frame(frameSize, '\0');
        while (recv(connection.get(), frame.data(), frame.size(), MSG_WAITALL) > 0) {
            arrive();
        }
    });
}

BareLink::~BareLink() {
    // Ends the receiver's recv. The thread is joined when m_receiver is destroyed, right after
    // this body, and would otherwise wait there for more frames.
    m_agent.disconnect();
}

SystemLogDrain::SystemLogDrain() : m_socket(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    std::ranges::copy(kSystemLog, address.sun_path);
    require(bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "be the system log");
    m_reader = std::jthread([this] {
        for (char first = 0; recv(m_socket.get(), &first, sizeof first, 0) > 0;) {
        }
    });
}

SystemLogDrain::~SystemLogDrain() {
    // Wakes the reader out of recv, so that m_reader can be joined; m_socket is declared before it
    // and so closes only after that.
    shutdown(m_socket.get(), SHUT_RDWR);
    unlink(kSystemLog);
}

PluginLink::PluginLink(const char* lastNotice)
    : Link(test::kAgentPort),
      m_lastNotice(kGreeted),
      m_plugin(static_cast<IPresentationPlugin*>(CreatePlugin("com.orvent.pontivo.presentation"))) {
    require(m_plugin->Register("posture", 1, this, this) == PLUGIN_SUCCESS && m_plugin->Start() == PLUGIN_SUCCESS &&
                m_agent.accept() && !m_agent.receive().empty(),
            "start the plug-in");
    // Messages keep their order, so the notices of the start are all out after this one's.
    time(e2e::preferenceList({{.id = kGreeted}}), 1);
    m_lastNotice = lastNotice;
}

PluginLink::~PluginLink() {
    m_plugin->Unregister();
    DisposePlugin(m_plugin);
}

void PluginLink::NoticeNotification(int /*pluginId*/, const char* xml) {
    if (std::strstr(xml, m_lastNotice)) {
        arrive();
    }
}

int PluginLink::GetString(int id, char* buffer, size_t* length) {
    return getHostText(nullptr, id, buffer, length);
}

} // namespace bench

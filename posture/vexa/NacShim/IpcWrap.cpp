// The connection to the agent. The socket never blocks: every wait is a poll, which a stop can end.
#include "IpcWrap.h"

#include "HostBoundary.h"
#include "socket.h"
#include "wk_log.h"
#include "wk_process.h"
#include "wk_sys.h"

#include <bit>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr char kAgentHost[] = "127.0.0.1";
constexpr char kAgentProcess[] = "obc_vexaagentd";

struct FrameHeader {
    /// Of the whole frame.
    uint32_t length;
    uint32_t type;
};
static_assert(std::endian::native == std::endian::little, "a header travels as its image in memory");
constexpr uint32_t kLongestFrame = 5 * 1024 * 1024;

/// Every pause is made of these steps, so a stop waits for one at most.
constexpr int kStepMs = 100;
constexpr int kForever = -1;
constexpr int kAttemptsPerCycle = 3;
constexpr int kStepsBetweenCycles = 30;
constexpr double kTimeoutSeconds = 10.0;
constexpr std::chrono::seconds kLongestSendStall{5};
constexpr std::chrono::seconds kPatienceAtExit{1};

#define LOG_THREAD(level, ...) WK_LOG_AS("_recvThread", level, __VA_ARGS__)

/// False after `timeoutMs`, and when a signal came first.
bool await(const socket_handle* socket, short events, int timeoutMs) {
    pollfd watched{.fd = socket_get_fd(socket), .events = events, .revents = 0};
    return poll(&watched, 1, timeoutMs) > 0;
}

bool mustWait(int result) {
    return result == SOCKET_ERROR_TRY_AGAIN || result == SOCKET_ERROR_INTERRUPTED;
}

/// Makes closing reset the connection, which leaves nothing of it behind to hold its port.
void resetOnClose(const socket_handle* socket) {
    const linger never{.l_onoff = 1, .l_linger = 0};
    setsockopt(socket_get_fd(socket), SOL_SOCKET, SO_LINGER, &never, sizeof never);
}

} // namespace

// Starting and stopping

IpcWrap::~IpcWrap() {
    Stop();
}

bool IpcWrap::Start(IObserver* observer) {
    StateLock state{m_stateLock};
    if (m_thread && m_bStop && m_waitingStops == 0) {
        stop(state); // The thread stopped itself, and nobody has waited for it since.
    }
    if (m_waitingStops > 0 || (m_thread && !m_bStop)) {
        return false;
    }
    m_pObserver = observer;
    m_lastEvent = NONE;
    m_startedPort = m_port;
    m_startedProcess = getpid();
    m_bStop = false;
    m_bRestart = onReceiveThread();
    if (m_bRestart) {
        return true;
    }
    if (const int result = socket_init(); result != SOCKET_SUCCESS) {
        WK_LOG_ERROR("Failed to initialize socket library: %d - %s", result, socketErrCode2Str(result));
        return false;
    }
    m_bThreadRuns = wk_thread_create(&m_thread, ThreadEntry, this) == WK_SUCCESS;
    if (!m_bThreadRuns) {
        m_thread = {};
    }
    return m_bThreadRuns;
}

void IpcWrap::Stop() {
    StateLock state{m_stateLock};
    stop(state);
}

void IpcWrap::StopFor(const IObserver* observer) {
    StateLock state{m_stateLock};
    if (observer == m_pObserver) {
        stop(state);
    }
}

void IpcWrap::StopAtExit() {
    // Asked before locking: a fork may have copied the lock while another thread held it.
    if (startedInThisProcess()) {
        StateLock state{m_stateLock};
        stop(state, kPatienceAtExit);
    }
}

bool IpcWrap::IsReceiveThread() {
    const StateLock state{m_stateLock};
    return onReceiveThread();
}

bool IpcWrap::onReceiveThread() const {
    return wk_thread_is_current(m_thread) == WK_SUCCESS;
}

bool IpcWrap::startedInThisProcess() const {
    return m_startedProcess == getpid();
}

void IpcWrap::stop(StateLock& state, std::optional<std::chrono::seconds> patience) {
    // A forked child has no thread to wait for, and its socket is still its parent's connection.
    if (!m_thread || !startedInThisProcess()) {
        return;
    }
    m_bStop = true;
    endConnection();
    if (onReceiveThread()) {
        return;
    }

    const auto ended = [this] { return !m_bThreadRuns; };
    ++m_waitingStops;
    if (patience) {
        m_threadEnded.wait_for(state, *patience, ended);
    } else {
        m_threadEnded.wait(state, ended);
    }
    --m_waitingStops;
    if (m_thread && ended()) {
        wk_thread_join(&m_thread);
        m_thread = {};
    }
}

void IpcWrap::endConnection() {
    // Closing alone does not wake a blocked receive on Linux, and would free the handle under it.
    if (m_bConnected.exchange(false)) {
        socket_shutdown(m_pSocket, SHUT_RDWR);
    }
}

// Sending

bool IpcWrap::Send(const InterModuleMessage& message) {
    const FrameHeader header{.length = static_cast<uint32_t>(sizeof header + message.payload.size()),
                             .type = message.type};
    std::string frame{reinterpret_cast<const char*>(&header), sizeof header};
    frame += message.payload;

    const CScopedLock lock{m_lock};
    if (!m_bConnected) {
        return false;
    }
    const int result = sendAll(frame);
    if (result != SOCKET_SUCCESS) {
        WK_LOG_WARN("socket_send returned: %d - %s, expected %lu", result, socketErrCode2Str(result), frame.size());
        // After a part of a frame the agent could not find the start of the next.
        endConnection();
    }
    return result == SOCKET_SUCCESS;
}

int IpcWrap::sendAll(std::string_view frame) {
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    while (!frame.empty()) {
        const int result = socket_send(m_pSocket, frame.data(), frame.size());
        if (result >= 0) {
            frame.remove_prefix(static_cast<size_t>(result));
            lastProgress = Clock::now();
        } else if (mustWait(result) && Clock::now() - lastProgress < kLongestSendStall) {
            await(m_pSocket, POLLOUT, kStepMs);
        } else {
            return result;
        }
    }
    return SOCKET_SUCCESS;
}

// The receive thread

void* IpcWrap::ThreadEntry(void* link) {
    auto& self = *static_cast<IpcWrap*>(link);
    do {
        self.m_bRestart = false;
        self._recvThread();
    } while (!self.m_bStop);

    const StateLock state{self.m_stateLock};
    self.m_bThreadRuns = false;
    self.m_threadEnded.notify_all();
    return nullptr;
}

void IpcWrap::_recvThread() {
    WK_LOG_DEBUG("Started receive thread");
    shieldHost(__func__, [this] {
        const std::string port = std::to_string(m_startedPort);
        while (connectToAgent(port)) {
            Notify(CONNECT);
            receiveUntilDisconnected();
        }
    });
    WK_LOG_DEBUG("Freeing IPC handle");
    CloseSocket();
    WK_LOG_DEBUG("Exiting thread");
}

/// One outage. False when it ends with a stop.
bool IpcWrap::connectToAgent(const std::string& port) {
    const time_t began = time(nullptr);
    bool unavailableReported = false;
    bool timeoutReported = false;
    while (!runConnectionCycle(port) && !leaving()) {
        if (!unavailableReported && wk_is_process_running(kAgentProcess) != WK_SUCCESS) {
            Notify(SERVICE_UNAVAILABLE);
            unavailableReported = true;
        }
        if (!timeoutReported && difftime(time(nullptr), began) > kTimeoutSeconds) {
            Notify(TIMEOUT);
            timeoutReported = true;
        }
        for (int step = 0; step < kStepsBetweenCycles && !leaving(); ++step) {
            wk_sleep_ms(kStepMs);
        }
    }
    return !leaving();
}

bool IpcWrap::runConnectionCycle(const std::string& port) {
    for (int attempt = 0; attempt < kAttemptsPerCycle && !leaving(); ++attempt) {
        if (const int result = createSocket(); result != SOCKET_SUCCESS) {
            LOG_THREAD(WK_LEVEL_ERROR, "Failed to create socket: %d - %s", result, socketErrCode2Str(result));
            continue;
        }
        const int result = connectSocket(port);
        const bool connected = result == SOCKET_SUCCESS;
        LOG_THREAD(WK_LEVEL_DEBUG, "socket_connect returned: %d - %s, m_bConnected(%s)", result,
                   socketErrCode2Str(result), connected ? "True" : "False");
        if (connected) {
            m_bConnected = true;
            return true;
        }
        CloseSocket();
        if (!leaving()) {
            wk_sleep_ms(kStepMs);
        }
    }
    return false;
}

int IpcWrap::createSocket() {
    const CScopedLock lock{m_lock};
    const StateLock state{m_stateLock};
    return socket_create(AF_INET, SOCK_STREAM, &m_pSocket);
}

int IpcWrap::connectSocket(const std::string& port) {
    int result = socket_set_nonblocking(m_pSocket);
    if (result == SOCKET_SUCCESS) {
        result = socket_connect(m_pSocket, AF_INET, kAgentHost, port.c_str());
    }
    while (mustWait(result) && !leaving()) {
        if (await(m_pSocket, POLLOUT, kStepMs)) {
            result = socket_get_error(m_pSocket);
        }
    }

    // While the agent is away the system may pick its port for our end, and the socket then connects to itself.
    uint16_t ownPort = 0;
    if (result == SOCKET_SUCCESS && socket_get_local_port(m_pSocket, &ownPort) == SOCKET_SUCCESS &&
        ownPort == m_startedPort) {
        resetOnClose(m_pSocket);
        return SOCKET_ERROR_CONNECTION_REFUSED;
    }
    return result;
}

void IpcWrap::receiveUntilDisconnected() {
    int result = SOCKET_SUCCESS;
    while (result == SOCKET_SUCCESS && !leaving()) {
        result = shieldHost("_recv", SOCKET_ERROR_NO_MEMORY, [this] { return _recv(); });
    }
    if (!leaving()) {
        LOG_THREAD(WK_LEVEL_ERROR, "_recv returned: %d - %s", result, socketErrCode2Str(result));
        CloseSocket();
        Notify(DISCONNECT);
    }
}

int IpcWrap::_recv() {
    if (!m_pSocket) {
        WK_LOG_ERROR("socket not available to recv");
        return SOCKET_ERROR_INVALID_PARAMETER;
    }
    uint32_t length = 0;
    if (const int result = receiveAll({reinterpret_cast<char*>(&length), sizeof length}); result != SOCKET_SUCCESS) {
        WK_LOG_ERROR("Failed to read packet length: %d - %s", result, socketErrCode2Str(result));
        return result;
    }
    if (length < sizeof(FrameHeader) || length > kLongestFrame) {
        WK_LOG_ERROR("malformed ipc packet: length(%d)", static_cast<int>(length));
        return SOCKET_ERROR_INVALID_PARAMETER;
    }

    // The id comes in with the payload, which saves a system call.
    InterModuleMessage message{.payload = std::string(length - sizeof length, '\0')};
    if (const int result = receiveAll(message.payload); result != SOCKET_SUCCESS) {
        WK_LOG_ERROR("Failed to read packet data: %d - %s", result, socketErrCode2Str(result));
        return result;
    }
    std::memcpy(&message.type, message.payload.data(), sizeof message.type);
    message.payload.erase(0, sizeof message.type);

    if (m_pObserver && !leaving()) {
        shieldHost("MessageHandler", [&] { m_pObserver->MessageHandler(message); });
    }
    return SOCKET_SUCCESS;
}

int IpcWrap::receiveAll(std::span<char> buffer) {
    while (!buffer.empty()) {
        const int result = socket_recv(m_pSocket, buffer.data(), static_cast<int>(buffer.size()));
        if (result >= 0) {
            buffer = buffer.subspan(static_cast<size_t>(result));
        } else if (mustWait(result)) {
            await(m_pSocket, POLLIN, kForever);
        } else {
            return result;
        }
    }
    return SOCKET_SUCCESS;
}

void IpcWrap::CloseSocket() {
    endConnection(); // Makes a sender that is stuck let go of the lock.
    const CScopedLock lock{m_lock};
    const StateLock state{m_stateLock};
    socket_close(std::exchange(m_pSocket, nullptr));
}

void IpcWrap::Notify(EVENT event) {
    if (m_pObserver && !leaving() && event != m_lastEvent) {
        m_lastEvent = event;
        shieldHost("EventHandler", [&] { m_pObserver->EventHandler(event); });
    }
}

// The connection to the agent: a TCP client on the loopback address, with the library's one thread.
//
// The thread connects, reconnects for as long as the agent is away, and hands each frame to an observer. A frame is
// its total length and a message id, both 32 bits and little-endian, followed by the payload.
#pragma once

#include "InterModuleMessage.h"
#include "ManualLock.h"
#include "wk_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <sys/types.h>

struct socket_handle;

class IpcWrap {
public:
    /// A change of the link's state. The same event never comes twice in a row, and a stop raises none.
    enum EVENT : int32_t {
        NONE = 0,
        CONNECT = 1,
        DISCONNECT = 2,
        /// There has been no connection for more than 10 seconds. Once per outage.
        TIMEOUT = 3,
        /// The link never raises this.
        LAUNCH_FAILED = 4,
        /// Connecting fails and the agent's process is not running. Once per outage.
        SERVICE_UNAVAILABLE = 5,
    };

    /// An operation may call anything on the link. What it throws is logged and goes no further.
    /// [receive thread, no lock of the link held]
    class IObserver {
    public:
        virtual void MessageHandler(const InterModuleMessage& message) = 0;
        virtual void EventHandler(EVENT event) = 0;

    protected:
        ~IObserver() = default;
    };

    IpcWrap() = default;
    IpcWrap(const IpcWrap&) = delete;
    IpcWrap& operator=(const IpcWrap&) = delete;
    /// Stops the link. [not the receive thread]
    ~IpcWrap();

    /// The agent's port, from the next `Start` on.
    void SetPort(uint16_t port) { m_port = port; }

    /// Starts receiving for `observer`, which may be null. False while the link runs or another thread is stopping it.
    /// [any thread]
    bool Start(IObserver* observer);

    /// Ends the connection and waits for the receive thread, so the caller must hold no lock that the observer takes.
    /// On the receive thread it does not wait: the observer's current call is then its last, and the next `Stop` or
    /// `Start` on another thread waits for that call to return. In a forked child it does nothing.
    /// [any thread]
    void Stop();

    /// `Stop`, unless the link was last started for another observer.
    void StopFor(const IObserver* observer);

    /// `Stop` for the end of the process, where the observer may be waiting for the very thread that exits.
    /// It gives up waiting after a second, so the link must never be destroyed.
    void StopAtExit();

    /// Writes one whole frame. False without a connection. A write that fails, or makes no progress for 5 seconds,
    /// gives false and ends the connection.
    /// [any thread]
    bool Send(const InterModuleMessage& message);

    /// Whether the caller is inside an operation of the observer.
    bool IsReceiveThread();

private:
    using StateLock = std::unique_lock<std::mutex>;

    bool startedInThisProcess() const;

    // Life cycle [m_stateLock held]
    bool onReceiveThread() const;
    void stop(StateLock& state, std::optional<std::chrono::seconds> patience = std::nullopt);

    /// Wakes whoever waits on the socket. [either lock held, or receive thread]
    void endConnection();
    /// Returns a `socketErrCode`. [m_lock held]
    int sendAll(std::string_view frame);

    // [receive thread]
    static void* ThreadEntry(void* link);
    void _recvThread();
    bool leaving() const { return m_bStop || m_bRestart; }
    bool connectToAgent(const std::string& port);
    bool runConnectionCycle(const std::string& port);
    int createSocket();
    int connectSocket(const std::string& port);
    void receiveUntilDisconnected();
    int _recv();
    int receiveAll(std::span<char> buffer);
    void CloseSocket();
    void Notify(EVENT event);

    /// Keeps frames whole, and the socket alive under a sender. Taken before `m_stateLock`.
    CManualLock m_lock{CManualLock::kSpinCount};
    IObserver* m_pObserver = nullptr;
    EVENT m_lastEvent = NONE;
    /// Only the receive thread changes it, with both locks held.
    socket_handle* m_pSocket = nullptr;
    std::atomic<uint16_t> m_port = 0;
    wk_thread_t m_thread{};
    std::atomic<bool> m_bStop = false;
    std::atomic<bool> m_bConnected = false;

    /// Guards starting and stopping. Nobody holds it while waiting for the agent or the observer.
    std::mutex m_stateLock;
    std::condition_variable m_threadEnded;
    bool m_bThreadRuns = false;
    int m_waitingStops = 0;
    /// The observer stopped and started the link, so the receive thread is to begin anew.
    bool m_bRestart = false;
    /// `m_port` and the process as they were at `Start`.
    uint16_t m_startedPort = 0;
    std::atomic<pid_t> m_startedProcess = 0;
};

// Two connections from an agent, timed alike: one ends in the plug-in and its host, one in a thread that does nothing.
#pragma once

#include "FakeAgent.h"
#include "PresentationPlugin.h"
#include "Table.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace bench {

/// Everything here throws when the other end does not do its part in time.
class Link {
public:
    /// The mean time from sending `frames` until the far end is done with them. Each round waits for the one before.
    Nanoseconds time(std::string_view frames, int rounds);

protected:
    explicit Link(uint16_t port) : m_agent(port) {}

    /// Ends the round. [the far end's thread]
    void arrive();

    test::FakeAgent m_agent;

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::optional<Clock::time_point> m_arrival;
};

/// The far end receives frames of one size and drops them.
class BareLink final : public Link {
public:
    explicit BareLink(size_t frameSize);
    ~BareLink();

private:
    std::jthread m_receiver;
};

/// Takes what is sent to the system log, as the machine's daemon would, and keeps nothing.
class SystemLogDrain {
public:
    SystemLogDrain();
    ~SystemLogDrain();

private:
    UniqueFd m_socket;
    std::jthread m_reader;
};

/// The far end is a started plug-in, whose host has English texts and reads each notice once.
class PluginLink final : public Link, IPresentationCB, ITranslator {
public:
    /// A round ends with the notice that holds `lastNotice`.
    explicit PluginLink(const char* lastNotice);
    ~PluginLink();

private:
    void NoticeNotification(int pluginId, const char* xml) override;
    void StopNotification(int /*pluginId*/) override {}
    int GetString(int id, char* buffer, size_t* length) override;
    int GetStringEx(int /*id*/, char* /*buffer*/, size_t* /*length*/) override { return PLUGIN_FAILURE; }

    SystemLogDrain m_systemLog;
    std::atomic<const char*> m_lastNotice;
    IPresentationPlugin* m_plugin;
};

} // namespace bench

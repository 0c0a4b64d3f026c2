// The fixture of the end-to-end tests: the loaded library between a host and an agent that the test plays in turns.
#pragma once

#include "DatagramSink.h"
#include "FakeAgent.h"
#include "Host.h"
#include "LogCapture.h"
#include "Messages.h"
#include "Profile.h"

namespace e2e {

using test::writeProfile;

enum class Mode { InstalledAgent, WebAgent };

/// All that the plug-in did about one event. Its notices start with the echo.
struct Reaction : Notices {
    int result = 0;
    /// The frames that reached the agent.
    std::vector<std::string> requests;
};

/// The event document of a handler id, with `inside` as its content.
std::string event(const std::string& handlerId, const std::string& inside = "");

/// The plug-in's records in the system log from now on, each in the form of `test::logRecord`.
class SystemLog {
public:
    std::vector<std::string> records();
    /// Where the records say they come from.
    std::vector<test::LogPlace> places();

private:
    test::DatagramSink m_sink{"/dev/log"};
};

class Session : public test::Sandboxed {
protected:
    /// Loads the library, creates the plug-in and registers the host.
    void load(const std::filesystem::path& path = VEXA_LIBRARY);

    /// Loads unless that was done, starts the plug-in, and has the agent take its connection and its locale.
    /// Returns the notices of the start.
    Notices start(Mode mode = Mode::InstalledAgent);

    // Both return once the plug-in has done all that it will do, so they also show that nothing was sent.

    /// The notices that these frames bring about.
    Notices agentSends(const std::string& frames);
    Reaction hostSends(const std::string& xml);
    Reaction press(const std::string& button) { return hostSends(event(button + "_OnPress")); }

    // In this order, so that the plug-in goes first.
    std::optional<Library> library;
    Host host;
    std::optional<test::FakeAgent> agent;
    PluginPtr plugin;
    /// What the last `start` received as the first frame.
    std::string greeting;
};

// What many tests expect

std::string eventEcho(int code);
/// The record of a request; `attributes` follow "event=".
std::string eventLog(const std::string& attributes);
/// The remediation window's notice with one attribute, such as "show=false".
std::string window(const std::string& attribute);
std::string disposal(const std::string& popupId);
/// The two notices that hide the tile's buttons and the window.
std::string endOfNotification();
/// The tile as the plug-in sets it by itself.
std::string tile(const std::string& state, const std::string& title, const std::string& text);
/// The update of one row in the compliance group of the statistics.
std::string complianceRow(const std::string& id, const std::string& name, const std::string& value);

} // namespace e2e

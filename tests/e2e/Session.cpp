#include "Session.h"

#include "LogCapture.h"

namespace e2e {
namespace {

// Messages and requests keep their order, so one more of each marks the end of a turn. A preference suits both ways:
// it changes nothing else.
constexpr char kEndOfTurn[] = "end_of_turn";

} // namespace

std::string event(const std::string& handlerId, const std::string& inside) {
    return "<pvguiEvent id='" + handlerId + "'>" + inside + "</pvguiEvent>";
}

std::vector<std::string> SystemLog::records() {
    std::vector<std::string> records = m_sink.received();
    for (std::string& record : records) {
        record = test::logRecord(record);
    }
    return records;
}

void Session::load(const std::filesystem::path& path) {
    plugin = createPlugin(library.emplace(path));
    EXPECT_EQ(plugin->Register("posture", kPluginId, &host, &host), 0);
}

Notices Session::start(Mode mode) {
    if (!plugin) {
        load();
    }
    if (mode == Mode::WebAgent) {
        EXPECT_EQ(setLaunchMode(*plugin, 2), 0);
    }
    agent.emplace(mode == Mode::WebAgent ? test::kWebAgentPort : test::kAgentPort);
    EXPECT_EQ(plugin->Start(), 0);
    EXPECT_TRUE(agent->accept());
    greeting = agent->receive();
    return agentSends("");
}

Notices Session::agentSends(const std::string& frames) {
    EXPECT_TRUE(agent->sendBytes(frames + preferenceList({{.id = kEndOfTurn}})));
    Notices notices = host.takeThrough(kEndOfTurn);
    if (!notices.xml.empty()) {
        notices.xml.pop_back();
    }
    return notices;
}

Reaction Session::hostSends(const std::string& xml) {
    Reaction reaction;
    reaction.result = plugin->EventNotification(xml.c_str());
    reaction.xml = host.take().xml;

    const std::string id = kEndOfTurn;
    EXPECT_EQ(plugin->EventNotification(event(id + "_OnPress", "<checkbox id='" + id + "'/>").c_str()), 0);
    host.take();
    for (std::string frame; (frame = agent->receive()) != preferenceAction(id, 0);) {
        if (frame.empty()) {
            ADD_FAILURE() << "the agent did not hear the end of the turn";
            break;
        }
        reaction.requests.push_back(frame);
    }
    return reaction;
}

std::string eventEcho(int code) {
    return "pvguiNotice module type=apilog tag=apilog timestamp\n  eventnotification id=" + std::to_string(code);
}

std::string eventLog(const std::string& attributes) {
    return "pvguiNotice module type=apilog tag=eventlog timestamp\n  sendaction event=" + attributes;
}

std::string window(const std::string& attribute) {
    return "pvguiNotice module type=popup\n  popup timestamp id=nac_remediaton_popup type=remediation " + attribute;
}

std::string disposal(const std::string& popupId) {
    return "pvguiNotice module type=popup\n  popup timestamp id=" + popupId + " dispose=true";
}

} // namespace e2e

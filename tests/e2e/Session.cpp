/*
 * Plays the turns between agent, plug-in and host, and builds the outlines that many tests expect.
 * Each turn ends with a preference of its own, sent after the real input; once its effect arrives
 * on the other side, all that came before has been dealt with, and the mark is left out of the
 * result. A turn needs the agent's connection, so start comes first, and it calls load if the test
 * has not.
 */
#include "Session.h"

#include "LogCapture.h"

namespace e2e {
namespace {

// Messages and requests keep their order, so one more of each marks the end of a turn. A preference suits both ways:
// it changes nothing else.
constexpr char kEndOfTurn[] = "end_of_turn";

/// Replaces $1, $2 and so on.
std::string fillIn(std::string text, const std::vector<std::string>& values) {
    // "$1" takes values[0], as '1' - '1' is 0, and a number without a value throws. The search
    // goes on at the start of the inserted text, so the values themselves must hold no dollar
    // sign.
    for (size_t at = 0; (at = text.find('$', at)) != std::string::npos;) {
        text.replace(at, 2, values.at(text[at + 1] - '1'));
    }
    return text;
}

} // namespace

// Nothing is escaped: `inside` is markup, and the id must not hold a single quote.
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

std::vector<test::LogPlace> SystemLog::places() {
    std::vector<test::LogPlace> places;
    for (const std::string& record : m_sink.received()) {
        // A record that names no place is passed over, so there can be fewer places than records.
        if (std::optional<test::LogPlace> place = test::logPlace(record)) {
            places.push_back(std::move(*place));
        }
    }
    return places;
}

void Session::load(const std::filesystem::path& path) {
    plugin = createPlugin(library.emplace(path));
    // The one Host serves as both callback and translator.
    EXPECT_EQ(plugin->Register("posture", kPluginId, &host, &host), 0);
}

Notices Session::start(Mode mode) {
    if (!plugin) {
        load();
    }
    if (mode == Mode::WebAgent) {
        // The launch mode has to be set before Start. The mode also decides the port on which the
        // agent waits below.
        EXPECT_EQ(setLaunchMode(*plugin, 2), 0);
    }
    agent.emplace(mode == Mode::WebAgent ? test::kWebAgentPort : test::kAgentPort);
    EXPECT_EQ(plugin->Start(), 0);
    EXPECT_TRUE(agent->accept());
    greeting = agent->receive();
    // An empty turn sends only the mark, so what comes back is what the start itself brought
    // about.
    return agentSends("");
}

Notices Session::agentSends(const std::string& frames) {
    // The mark goes out behind the frames in the same call, so the plug-in reads it last.
    EXPECT_TRUE(agent->sendBytes(frames + preferenceList({{.id = kEndOfTurn}})));
    Notices notices = host.takeThrough(kEndOfTurn);
    if (!notices.xml.empty()) {
        // The last notice is the mark's own and not part of the answer.
        notices.xml.pop_back();
    }
    return notices;
}

Reaction Session::hostSends(const std::string& xml) {
    Reaction reaction;
    reaction.result = plugin->EventNotification(xml.c_str());
    // Taken without waiting: only what was delivered before the call returned counts. The second
    // take below discards the mark's notices.
    reaction.xml = host.take().xml;

    const std::string id = kEndOfTurn;
    // A checkbox without a state is reported to the agent as 0, which is the frame that the loop
    // waits for.
    EXPECT_EQ(plugin->EventNotification(event(id + "_OnPress", "<checkbox id='" + id + "'/>").c_str()), 0);
    host.take();
    // Frames ahead of the mark are the requests, in their order. An empty frame means that nothing
    // more came, and the loop gives up.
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

std::string endOfNotification() {
    // The raw string ends with a line feed, so that the window's notice begins on a line of its
    // own.
    return R"(pvguiNotice module type=update timestamp
  button id=detail_tile_label label=#410 tooltip=#410 hidden=true disabled=false
  button id=simple_action_btn label=#432 tooltip=#432 hidden=true disabled=false
)" + window("show=false");
}

std::string tile(const std::string& state, const std::string& title, const std::string& text) {
    // Attributes are compared in order, and here the module follows the time stamp. The title
    // fills four places. A title or text that holds a blank must be passed in quotes, as the
    // outline would write it.
    return fillIn(R"(pvguiNotice type=update timestamp module state=$1
  label id=simple_tile_label value=#409: tooltip=#687 color=black hidden=false disabled=false
  label id=simple_status value=$2 tooltip=$2 color=black hidden=false disabled=false
  log messagehistory=$2
  label id=simple_second_status value=$3 tooltip=$3 color=black hidden=false disabled=false
  button id=simple_action_btn label=#432 tooltip=#432 hidden=true disabled=false
  button id=detail_tile_label label=#410 tooltip=#410 hidden=true disabled=false
  label id=simple_progress_percent value=' ' color=black hidden=true disabled=false
  label id=nac_grace_period_timer_label value='' color=black hidden=true disabled=false
  timer id=nac_grace_period_timer value='' hidden=true disabled=false
  progressmeter id=simple_progress_meter progressvalue=0 progressupper=100 hidden=true)",
                  {state, title, text});
}

std::string complianceRow(const std::string& id, const std::string& name, const std::string& value) {
    // The column heading and the row are siblings, and only the row's own cells lie deeper. Name
    // and value need quotes here too if they hold a blank.
    return fillIn(R"(pvguiNotice module type=update timestamp
  outlinelistbox id=stat_outlinelistbox updaterows=true num_columns=2
    listgroup id=stat_group_compliance_info
      listrowcolumn label=#465
      listrow id=$1
        listrowcolumn label=$2
        listrowcolumn label=$3)",
                  {id, name, value});
}

} // namespace e2e

// What the buttons of the tile and of the remediation window do.
#include "Session.h"

namespace e2e {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kStep = 20;

std::string update(std::initializer_list<const char*> elements) {
    std::string outline = "pvguiNotice module type=update timestamp\n";
    for (const char* element : elements) {
        outline.append("  ").append(element).push_back('\n');
    }
    return outline;
}

/// What the web agent's buttons and list are reset with.
constexpr char kWebReset[] = R"(
  button id=save_report_btn label=#493 tooltip=#493 hidden=true disabled=true
  button id=rescan_btn label=#492 tooltip=#492 hidden=true disabled=true
  button id=rem_skipall_btn label=#443 tooltip=#443 hidden=true disabled=true
  button id=rem_cancel_btn label=#432 tooltip=#432 hidden=true disabled=true
  progressmeter id=simple_progress_meter progressvalue=0 progressupper=100 hidden=true
  outlinelistbox id=rem_req_list_items updaterows=true selected_row=-1 num_columns=4
    listhead
      listheader label=''
      listheader label=''
      listheader label=#422
      listheader label=#424
)";

constexpr char kDetailsOff[] = "button id=detail_tile_label label=#410 tooltip=#410 hidden=false disabled=true";

struct ActionButton {
    const char* id;
    int code;
    int action;
    /// The notices after the record of the request.
    std::string afterwards;
};

class Event : public Session {
protected:
    void startAtStep(Mode mode = Mode::InstalledAgent) {
        start(mode);
        agentSends(remediationList({{.id = kStep}}) + status({.step = kStep}));
    }

    void check(const ActionButton& button) {
        SCOPED_TRACE(button.id);
        const Reaction reaction = press(button.id);
        EXPECT_EQ(reaction.result, 0);
        EXPECT_NOTICES(reaction, eventEcho(button.code),
                       eventLog("action id=" + std::to_string(button.action) + " step=20"), button.afterwards);
        EXPECT_THAT(reaction.requests, ElementsAre(action(button.action, kStep)));
    }
};

TEST_F(Event, ButtonsSendTheirActionWithTheStep) {
    startAtStep();
    const char* const startOff = "button id=rem_req_active_start_btn disabled=true";
    const char* const skipOff = "button id=rem_req_active_skip_btn disabled=true";
    check({"rem_req_active_start_btn", 10, 1, update({startOff, skipOff})});
    check({"rem_retry_btn", 12, 8, endOfNotification()});
    check({"rem_req_active_skip_btn", 13, 5, update({skipOff, startOff})});
    check({"rem_skipall_btn", 14, 6, update({"button id=rem_skipall_btn disabled=true"})});
    check({"rem_done_btn", 15, 2, update({"button id=rem_done_btn disabled=true"})});
    check({"nac_try_again_btn", 23, 7,
           window("show=false") + '\n' + update({"button id=nac_try_again_btn disabled=true"})});

    writeProfile("<EnableRescanButton>1</EnableRescanButton>");
    press("rem_cancel_btn");
    check({"nac_try_again_btn", 23, 7, window("show=false") + '\n' + disposal("cancel_confirmation_popup")});
    EXPECT_EQ(press("cancel_confirmation_yes_btn").result, -10);
}

TEST_F(Event, TheWebAgentsButtonsSendTheirs) {
    startAtStep(Mode::WebAgent);
    check({"rem_skipall_btn", 14, 6, update({}) + kWebReset});
    check({"save_report_btn", 30, 12, update({"button id=save_report_btn disabled=true"})});
    check({"rescan_btn", 31, 11, update({}) + kWebReset});
    check({"quit_btn", 32, 13, ""});
    check({"close_btn", 33, 14, ""});

    press("simple_action_btn");
    EXPECT_NOTICES(press("cancel_confirmation_yes_btn").with("detail_tile_label"), update({kDetailsOff}) + kWebReset);
}

TEST_F(Event, CancelReachesTheAgentOnlyOnceItIsConfirmed) {
    const std::string question =
        update({"button id=rem_cancel_btn disabled=true", "button id=simple_action_btn disabled=true"}) + outlineOf({R"(
        pvguiNotice module type=popup
          popup timestamp id=cancel_confirmation_popup type=custom
            title value=#5
            layout
              row
                label id=cancel_confirmation_label value=#457
              row
                button id=cancel_confirmation_yes_btn label=#459 OnPress
                button id=cancel_confirmation_no_btn label=#460 OnPress
    )"});
    const std::string questionGoes = disposal("cancel_confirmation_popup");
    startAtStep();
    const std::pair<const char*, std::string> steps[] = {
        {"rem_cancel_btn_OnPress", outlineOf({eventEcho(7), question})},
        {"rem_close_btn_OnClose", outlineOf({eventEcho(8), questionGoes, question})},
        {"cancel_confirmation_no_btn_OnPress", outlineOf({eventEcho(19), questionGoes,
                                                          update({"button id=rem_cancel_btn disabled=false",
                                                                  "button id=simple_action_btn disabled=false"})})},
        {"simple_action_btn_OnPress", outlineOf({eventEcho(22), question})},
    };
    for (const auto& [handlerId, expected] : steps) {
        const Reaction reaction = hostSends(event(handlerId));
        EXPECT_NOTICES(reaction, expected);
        EXPECT_THAT(reaction.requests, IsEmpty());
    }
    const Reaction confirmed = press("cancel_confirmation_yes_btn");
    EXPECT_NOTICES(confirmed, eventEcho(18), questionGoes, update({kDetailsOff}), window("show=false"),
                   eventLog("action id=3 step=20"));
    EXPECT_THAT(confirmed.requests, ElementsAre(action(3, kStep)));
    for (const char* button : {"cancel_confirmation_yes_btn", "cancel_confirmation_no_btn"}) {
        const Reaction again = press(button);
        EXPECT_EQ(again.result, -10);
        EXPECT_NOTICES(again, eventEcho(34));
        EXPECT_THAT(again.requests, IsEmpty());
    }
}

TEST_F(Event, HideAndDetailsDependOnTheActiveRequirement) {
    const std::string reminder = outlineOf({window("minimize=true"), window("attention=true"), R"(
        pvguiNotice module type=popup
          popup timestamp id=9 type=notification severity=info
            title value=#5
            text value='#409: #489'
    )"});
    const struct {
        Status message;
        std::string onHide;
        std::string onDetails;
    } steps[] = {
        {{.step = -1}, "", ""},
        {{.step = 99}, "", window("show=true")},
        {{.status = 1, .step = 0}, window("show=false"), window("show=true")},
        {{.status = 2, .step = 1}, window("minimize=true"), window("show=true")},
        {{.status = 1, .step = 1}, reminder, window("show=true")},
    };
    start();
    agentSends(remediationList({{.id = 1}, {.id = 0, .manual = true}, {.id = -1}}));
    for (const auto& step : steps) {
        agentSends(status(step.message));
        EXPECT_NOTICES(press("rem_hide_btn"), eventEcho(9), step.onHide);
        EXPECT_NOTICES(press("detail_tile_label"), eventEcho(24), step.onDetails);
    }
    const Reaction help = press("help_tile_btn");
    EXPECT_NOTICES(help, eventEcho(25));
    EXPECT_EQ(help.result, 0);
}

TEST_F(Event, WhatIsNoEventOrHasNoActionIsRefused) {
    load();
    EXPECT_EQ(plugin->EventNotification(event("rem_done_btn_OnPress").c_str()), -6);
    EXPECT_NOTICES(host.take(), "");
    SystemLog log;
    start();

    std::string deep;
    for (int i = 0; i < 200'000; ++i) {
        deep += "<a>";
    }
    for (const std::string& text : {std::string(), event(""), std::string("<other id='rem_done_btn_OnPress'/>"),
                                    event("rem_done_btn_OnPress", deep)}) {
        const Reaction reaction = hostSends(text);
        EXPECT_EQ(reaction.result, -10);
        EXPECT_NOTICES(reaction, "");
    }
    EXPECT_EQ(plugin->EventNotification(nullptr), -10);
    EXPECT_THAT(
        log.records(),
        testing::Contains("info EventNotification: NACAPI Shim could not validate an incoming event notification.")
            .Times(5));

    const Reaction unknown = press("quit_btn");
    EXPECT_EQ(unknown.result, -10);
    EXPECT_NOTICES(unknown, eventEcho(34));
    EXPECT_THAT(log.records(), testing::Contains("info EventNotification: Api Shim received an unknown event"));
}

} // namespace
} // namespace e2e

// The agent's status messages: tile, tray, meters, buttons and statistics.
#include "Session.h"

namespace e2e {
namespace {

using testing::ElementsAre;

/// How the buttons stand after `notices`, a letter each: (s)hown or (h)idden, in capitals when disabled; "-" when
/// untouched.
std::string buttons(const Notices& notices, std::initializer_list<const char*> ids) {
    std::string states;
    for (const char* id : ids) {
        const std::string flags = notices.attribute(id, "hidden") + ' ' + notices.attribute(id, "disabled");
        states += flags == "false false"  ? 's'
                  : flags == "false true" ? 'S'
                  : flags == "true false" ? 'h'
                  : flags == "true true"  ? 'H'
                                          : '-';
    }
    return states;
}

std::string actionButtons(const Notices& notices) {
    return buttons(notices,
                   {"rem_done_btn", "simple_action_btn", "rem_cancel_btn", "nac_try_again_btn", "rem_skipall_btn"});
}

std::string reportButtons(const Notices& notices) {
    return buttons(notices, {"rescan_btn", "save_report_btn", "quit_btn"});
}

/// The value in a row of the statistics.
std::string statistic(const Notices& notices, const std::string& row) {
    const std::string lines = notices.subtree("stat_id_" + row);
    return lines.empty() ? "(none)" : test::lines(lines.substr(lines.rfind('=') + 1)).front();
}

using StatusMessage = Session;

TEST_F(StatusMessage, IsEchoedAndShownOnTheTileAndInTheStatistics) {
    start();
    EXPECT_NOTICES(agentSends(status({.status = 3,
                                      .compliant = 1,
                                      .remStatus = 5,
                                      .phase = 6,
                                      .step = -7,
                                      .progress = -2,
                                      .cancellable = 8,
                                      .restartable = 9})),
                   R"(
        pvguiNotice module type=apilog tag=apilog timestamp
          statusnotification status=3 compliant=1 remStatus=5 phase=6 step=-7 progress=-2 attention=0 cancelable=0 restartable=0 description1=One description2=Two
    )",
                   window("show=false"), R"(
        pvguiNotice module type=update timestamp
          outlinelistbox id=stat_outlinelistbox updaterows=true num_columns=2
            listgroup id=stat_group_compliance_info
              listrowcolumn label=#465
              listrow id=stat_id_current_status
                listrowcolumn label=#467
                listrowcolumn label=#462
              listrow id=stat_id_outstanding_req
                listrowcolumn label=#468
                listrowcolumn label=''
              listrow id=stat_id_outstanding_optionals
                listrowcolumn label=#469
                listrowcolumn label=''
        pvguiNotice module type=update timestamp
          outlinelistbox id=overview_stat_outlinelistbox updaterows=true num_columns=2
            listgroup id=stat_group_nac
              listrowcolumn label='#409 (#462)'
              listrow id=stat_id_last_check
                listrowcolumn label=#472
                listrowcolumn label=''
        pvguiNotice module type=update timestamp state=Transition
          traystate id=tray_state_string value=#463
          label id=simple_status value=One tooltip=One color=black hidden=false disabled=false
          label id=nac_panel_message_history value='One Two' tooltip='One Two' color=black hidden=false disabled=false
          log messagehistory='One Two'
          label id=simple_second_status value=Two tooltip=Two color=black hidden=false disabled=false
          progressmeter id=simple_progress_meter progressvalue=-2 progressupper=100 hidden=true
          label id=simple_progress_percent value=-2% color=black hidden=true disabled=false
          button id=detail_tile_label label=#410 tooltip=#410 hidden=true disabled=true
          progressmeter id=rem_progress_bar progressvalue=-2 progressupper=100 hidden=true
          label id=rem_progress_percent value=-2% color=black hidden=true disabled=false
          label id=rem_progress_label value=#421 color=black hidden=true disabled=false
          label id=rem_time_remaining_warning value=' ' color=black hidden=true disabled=false
          label id=rem_time_remaining_warning_img value=' ' color=black hidden=true disabled=false
          button id=rem_done_btn label=#434 tooltip=#434 hidden=true disabled=false
          button id=simple_action_btn label=#432 tooltip=#432 hidden=false disabled=false
          button id=rem_cancel_btn label=#432 tooltip=#432 hidden=false disabled=false
          button id=nac_try_again_btn label=#433 tooltip=#433 hidden=true disabled=false
          button id=rem_skipall_btn label=#443 tooltip=#443 hidden=true disabled=false
    )");
}

TEST_F(StatusMessage, ProgressTakesThePlaceOfTheSecondLine) {
    start();
    const Notices full = agentSends(status({.step = 0, .progress = 150}));
    EXPECT_THAT(full.first().outline(), testing::HasSubstr(" progress=150 "));
    EXPECT_THAT(full.last().outline(), testing::HasSubstr(R"(
  label id=simple_second_status value=Two tooltip=Two color=black hidden=true disabled=false
  progressmeter id=simple_progress_meter progressvalue=100 progressupper=100 hidden=false
  label id=simple_progress_percent value=100% color=black hidden=false disabled=false
  button id=detail_tile_label label=#410 tooltip=#410 hidden=false disabled=false
  progressmeter id=rem_progress_bar progressvalue=100 progressupper=100 hidden=false
  label id=rem_progress_percent value=100% color=black hidden=false disabled=false
  label id=rem_progress_label value=#421 color=black hidden=true disabled=false
)"));
    const Notices stepless = agentSends(status({.step = -1, .progress = 0}));
    EXPECT_EQ(stepless.attribute("simple_progress_meter", "hidden"), "false");
    EXPECT_EQ(buttons(stepless, {"detail_tile_label"}), "h");
}

TEST_F(StatusMessage, ItsCodeSelectsTheTrayState) {
    const struct {
        std::vector<int> codes;
        int compliant;
        std::string state;
        const char* text;
    } cases[] = {
        {{0, 6}, 2, " state=Neutral", "#464"}, {{1, 16}, 2, " state=Attention", "#488"},
        {{17}, 2, " state=Attention", "#490"}, {{2, 3, 5, 8, 10, 11}, 2, " state=Transition", "#463"},
        {{4}, 2, " state=Good", "#461"},       {{4}, 1, " state=NonCompliant", "#462"},
        {{4}, 3, " state=Neutral", "#464"},    {{7}, 2, " state=Error", "#464"},
        {{-1, 9, 15, 18}, 2, "", "#464"},
    };
    SystemLog log;
    start();
    for (const auto& expected : cases) {
        for (const int code : expected.codes) {
            const Notices update = agentSends(status({.status = code, .compliant = expected.compliant})).last();
            EXPECT_THAT(update.outline(),
                        testing::StartsWith("pvguiNotice module type=update timestamp" + expected.state +
                                            "\n  traystate id=tray_state_string value=" + expected.text + '\n'))
                << code;
        }
    }
    EXPECT_THAT(log.records(),
                testing::Contains("error StatusNotification: StatusNotification invalid state").Times(4));
}

TEST_F(StatusMessage, AnyTextOfTheAgentStaysAText) {
    start();
    const std::string markup = "\"/><button id='x'/>&amp;%s\xc3\xa4";
    const Notices notices = agentSends(status({.line1 = markup, .line2 = std::string("cut\0off", 7)})).last();
    EXPECT_THAT(notices.outline(), testing::HasSubstr("  label id=simple_status value='" + markup + "' tooltip="));
    EXPECT_EQ(notices.attribute("simple_second_status", "value"), "cut");
    EXPECT_EQ(agentSends(status({.line1 = "", .line2 = ""})).attribute("nac_panel_message_history", "value"), " ");
}

TEST_F(StatusMessage, ATextThatXmlCannotHoldStillReachesAStrictHost) {
    start();
    const Notices notices = agentSends(status({.line1 = "a\x01\x1b[1mb\xff\xc3", .line2 = "tab\tcr\r"})).last();
    EXPECT_EQ(notices.attribute("simple_status", "value"), "a[1mb\uFFFD\uFFFD");
    EXPECT_EQ(notices.attribute("simple_second_status", "value"), "tab\tcr\r");
    EXPECT_THAT(notices.xml.back(), testing::HasSubstr("value=\"tab&#9;cr&#13;\""));
}

TEST_F(StatusMessage, TheGracePeriodChangesOnlyItsTimer) {
    start();
    const Notices running = agentSends(status({.status = 16, .line1 = "600"}));
    EXPECT_EQ(running.xml.size(), 2U);
    EXPECT_NOTICES(running.last(), R"(
        pvguiNotice module type=update timestamp state=Attention
          traystate id=tray_state_string value=#488
          label id=nac_grace_period_timer_label value=#419 color=black hidden=false disabled=false
          timer id=nac_grace_period_timer value=600 hidden=false disabled=false
    )");
    EXPECT_NOTICES(agentSends(status({.status = 16, .line1 = ""})).last(), R"(
        pvguiNotice module type=update timestamp state=Attention
          traystate id=tray_state_string value=#488
          label id=nac_grace_period_timer_label value='' color=black hidden=true disabled=false
          timer id=nac_grace_period_timer value='' hidden=true disabled=false
    )");
}

TEST_F(StatusMessage, ATimeWarningAsksForAttentionAndLeavesTheStepAlone) {
    start();
    agentSends(status({.step = 5}));
    for (const auto& [code, color] : {std::pair{10, "black"}, {11, "red"}}) {
        const Notices notices = agentSends(status({.status = code, .step = 6, .line1 = "Hurry"}));
        EXPECT_NOTICES(notices.with("type=\"popup\""), window("attention=true"));
        EXPECT_EQ(notices.control("rem_time_remaining_warning"),
                  "label id=rem_time_remaining_warning value=Hurry color=" + std::string(color) +
                      " hidden=false disabled=false");
        EXPECT_EQ(notices.control("rem_time_remaining_warning_img"),
                  "label id=rem_time_remaining_warning_img value=' ' color=black hidden=false disabled=false");
    }
    const Notices over = agentSends(status({.status = 10, .line1 = ""}));
    EXPECT_NOTICES(over.with("type=\"popup\""), "");
    EXPECT_EQ(over.attribute("rem_time_remaining_warning", "hidden"), "true");
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, 5)));
}

const struct {
    Status message;
    const char* installed;
    const char* web;
    const char* report;
} kButtonCases[] = {
    {{.status = 4, .remStatus = 2, .cancellable = 1}, "shhhh", "shHhh", "---"},
    {{.status = 4, .remStatus = 2, .step = -2}, "hhShh", "hhHhh", "---"},
    {{.status = 1, .remStatus = 2, .cancellable = 1}, "hhhhs", "hhHhs", "ss-"},
    {{.status = 1, .remStatus = 1, .cancellable = 1, .restartable = 1}, "hsshh", "hsshh", "ss-"},
    {{.restartable = 1}, "hhhsh", "hhHsh", "-ss"},
    {{.status = 4, .compliant = 2}, "hhShh", "hhHhh", "--s"},
    {{.status = 4, .compliant = 1}, "hhShh", "hhHhh", "-ss"},
    {{.status = 7}, "hhShh", "hhHhh", "-ss"},
};

TEST_F(StatusMessage, SetsTheButtonsForWhatTheUserMayDoNext) {
    start();
    for (const auto& expected : kButtonCases) {
        const Notices notices = agentSends(status(expected.message));
        EXPECT_EQ(actionButtons(notices), expected.installed) << notices.first().outline();
        EXPECT_EQ(reportButtons(notices), "---");
    }

    const std::string mayBeSkipped = status({.status = 1, .remStatus = 2});
    EXPECT_EQ(actionButtons(agentSends(remediationList({{.optional = true}, {.satisfied = true}}) + mayBeSkipped)),
              "hhhhs");
    EXPECT_EQ(actionButtons(agentSends(remediationList({{.optional = false}}) + mayBeSkipped)), "hhShh");

    writeProfile("<EnableRescanButton>1</EnableRescanButton>");
    EXPECT_EQ(actionButtons(agentSends(status({.restartable = 1}))), "hhh-h");
}

TEST_F(StatusMessage, SetsTheWebAgentsButtons) {
    start(Mode::WebAgent);
    for (const auto& expected : kButtonCases) {
        const Notices notices = agentSends(status(expected.message));
        EXPECT_EQ(actionButtons(notices), expected.web) << notices.first().outline();
        EXPECT_EQ(reportButtons(notices), expected.report) << notices.first().outline();
    }
    const Notices all = agentSends(status({.status = 7, .cancellable = 1}));
    EXPECT_EQ(all.attribute("quit_btn", "label") + all.attribute("rescan_btn", "label") +
                  all.attribute("save_report_btn", "label"),
              "#491#492#493");
}

using Statistics = Session;

TEST_F(Statistics, SomeStatusCodesOnlyFillARow) {
    start();
    const auto afterEcho = [this](int code, const char* text) {
        Notices notices = agentSends(status({.status = code, .line1 = text}));
        EXPECT_EQ(notices.kinds().at(0), "apilog statusnotification");
        notices.xml.erase(notices.xml.begin());
        return notices;
    };
    EXPECT_NOTICES(afterEcho(12, "policy.example"), R"(
        pvguiNotice module type=update timestamp
          outlinelistbox id=stat_outlinelistbox updaterows=true num_columns=2
            listgroup id=stat_group_connection_info
              listrowcolumn label=#466
              listrow id=stat_id_policy_server
                listrowcolumn label=#471
                listrowcolumn label=policy.example
    )");
    EXPECT_NOTICES(afterEcho(12, ""), R"(
        pvguiNotice module type=update timestamp
          outlinelistbox id=stat_outlinelistbox updaterows=true num_columns=2
            listgroup id=stat_group_compliance_info
              listrowcolumn label=#465
              listrow id=stat_id_current_status
                listrowcolumn label=#467
                listrowcolumn label=#464
              listrow id=stat_id_acceptable_usage_policy
                listrowcolumn label=#482
                listrowcolumn label=#175
            listgroup id=stat_group_connection_info
              listrowcolumn label=#466
              listrow id=stat_id_policy_server
                listrowcolumn label=#471
                listrowcolumn label=' '
    )");
    EXPECT_NOTICES(afterEcho(13, "4.3"), complianceRow("stat_id_module_version", "#470", "4.3"));
    EXPECT_EQ(statistic(afterEcho(14, ""), "last_check"), "#37");
    EXPECT_NOTICES(afterEcho(14, "noon"), complianceRow("stat_id_last_check", "#472", "noon"), R"(
        pvguiNotice module type=update timestamp
          outlinelistbox id=overview_stat_outlinelistbox updaterows=true num_columns=2
            listgroup id=stat_group_nac
              listrow id=stat_id_last_check
                listrowcolumn label=#472
                listrowcolumn label=noon
    )");
    EXPECT_EQ(statistic(agentSends(status({})), "last_check"), "noon");
}

TEST_F(Statistics, CountWhatIsOutstandingInTheListThatMatters) {
    start();
    agentSends(
        remediationList({{.id = 1, .optional = true}, {.id = 2, .optional = true}, {.id = 3, .satisfied = true}}) +
        reportList({{}, {}, {}, {.optional = true, .satisfied = true}}));
    const std::pair<Status, const char*> steps[] = {
        {{.compliant = 3}, "#464 #37 #37"},
        {{.status = 4, .compliant = 1, .phase = 2}, "#462 3 #371"},
        {{.phase = 2}, "#461 3 #371"},
        {{.compliant = 3, .phase = 3, .step = 1}, "#461 #371 2"},
        {{.status = 4, .compliant = 2, .step = 2}, "#461 #371 1"},
        {{.status = 4, .phase = 1}, "#464 #371 1"},
    };
    for (const auto& [message, expected] : steps) {
        const Notices notices = agentSends(status(message));
        EXPECT_EQ(statistic(notices, "current_status") + ' ' + statistic(notices, "outstanding_req") + ' ' +
                      statistic(notices, "outstanding_optionals"),
                  expected);
    }
}

} // namespace
} // namespace e2e

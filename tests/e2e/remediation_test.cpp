// The lists of requirements, and a remediation from its first status to its end.
#include "Session.h"

namespace e2e {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const std::vector<Requirement> kRequirements{
    {.id = 10, .name = "Patch"},
    {.id = 20, .name = "Backup", .optional = true},
    {.id = 30, .name = "Disk", .manual = true},
};

/// The labels in a list's head or row, joined by "|".
std::string labels(const std::string& outline, const std::string& start) {
    std::string joined;
    const auto lines = test::lines(outline.substr(std::min(outline.find(start + '\n'), outline.size())));
    for (size_t i = 1; i <= 4 && i < lines.size(); ++i) {
        joined += (i > 1 ? "|" : "") + lines[i].substr(lines[i].find('=') + 1);
    }
    std::erase(joined, '\'');
    return joined;
}

std::string row(const Notices& notices, int index) {
    return labels(notices.outline(), "listrow id=" + std::to_string(index));
}

std::string head(const Notices& notices) {
    return labels(notices.outline(), "listhead");
}

using Remediation = Session;

TEST_F(Remediation, TheListIsEchoedAndShownInTwoGroups) {
    start();
    EXPECT_NOTICES(agentSends(remediationList({{.id = 7, .name = "Backup", .optional = true, .manual = true},
                                               {.id = 8, .name = "Patch"},
                                               {.id = 9, .name = "Wall", .satisfied = true}},
                                              300)),
                   R"(
        pvguiNotice module type=apilog tag=apilog timestamp
          posturenotification timelimit=300 nagoption=1 domaintag=corp itemcount=3
          postureitem step=7 name=Backup desc='About Backup' required=0 manual=0 complete=0
          postureitem step=8 name=Patch desc='About Patch' required=1 manual=1 complete=0
          postureitem step=9 name=Wall desc='About Wall' required=1 manual=1 complete=1
        pvguiNotice module type=update tag=rem_update timestamp
          label id=rem_grace_time_remaining_label value=#419 color=black hidden=false disabled=false
          timer id=rem_grace_time_remaining value=300 hidden=false disabled=false
          label id=rem_status_text value='1 #427' color=black hidden=false disabled=false
          label id=rem_description value=#414 color=black hidden=false disabled=false
          outlinelistbox id=rem_req_list_items updaterows=false selected_row=-1 num_columns=4
            listhead
              listheader label=''
              listheader label=''
              listheader label=#422
              listheader label=#424
            listgroup id=0
              listrowcolumn label=#437
              listrow id=1
                listrowcolumn label=2
                listrowcolumn label=X
                listrowcolumn label=Patch
                listrowcolumn label='#437 (#439)'
              listrow id=2
                listrowcolumn label=3
                listrowcolumn label=O
                listrowcolumn label=Wall
                listrowcolumn label=#445
            listgroup id=1
              listrowcolumn label=#436
              listrow id=0
                listrowcolumn label=1
                listrowcolumn label=!
                listrowcolumn label=Backup
                listrowcolumn label='#436 (#438)'
    )");
}

TEST_F(Remediation, AnEmptyListClearsTheWindowAndTheStep) {
    SystemLog log;
    start();
    agentSends(remediationList(kRequirements) + status({.step = 10}));
    EXPECT_NOTICES(agentSends(remediationList({})).last(), R"(
        pvguiNotice module type=update tag=rem_update timestamp
          label id=rem_req_active_name value=' ' color=black hidden=false disabled=false
          label id=rem_req_active_desc value=' ' color=black hidden=false disabled=false
          label id=rem_grace_time_remaining_label value=#419 color=black hidden=true disabled=false
          timer id=rem_grace_time_remaining value=0 hidden=true disabled=false
          label id=rem_status_text value=#428 color=black hidden=false disabled=false
          label id=rem_description value=#414 color=black hidden=true disabled=false
          outlinelistbox id=rem_req_list_items updaterows=false selected_row=-1 num_columns=4
            listhead
              listheader label=''
              listheader label=''
              listheader label=#422
              listheader label=#424
    )");
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, -1)));
    EXPECT_THAT(
        log.records(),
        testing::IsSupersetOf({"warn PostureNotification: Clearing Posture List.",
                               "info updateActiveRemItem: Active Requirement ID -1.  Clearing Active Requirement "}));
}

TEST_F(Remediation, TheReportFillsOnlyItsOwnList) {
    start();
    EXPECT_NOTICES(agentSends(reportList({{.id = 5, .name = "Backup", .optional = true}}, 300)), R"(
        pvguiNotice module type=apilog tag=apilog timestamp
          reportnotification timelimit=300 nagoption=1 domaintag=corp itemcount=1
          reportitem step=5 name=Backup desc='About Backup' required=0 manual=1 complete=0
        pvguiNotice module type=update tag=rem_update timestamp
          outlinelistbox id=system_check_listbox updaterows=false num_columns=4
            listhead
              listheader label=''
              listheader label=''
              listheader label=#422
              listheader label=#424
            listgroup id=1
              listrowcolumn label=#436
              listrow id=0
                listrowcolumn label=1
                listrowcolumn label=!
                listrowcolumn label=Backup
                listrowcolumn label='#436 (#439)'
    )");
    EXPECT_EQ(row(agentSends(reportList({})), 0), "");
}

TEST_F(Remediation, ANotificationShowsDescriptionsInTheListButNotInTheReport) {
    start();
    const Notices list = agentSends(notificationData({}) + remediationList(kRequirements));
    EXPECT_EQ(head(list), "||#422|#684");
    EXPECT_EQ(row(list, 0), "1|X|Patch|About Patch");
    const Notices report = agentSends(reportList(kRequirements));
    EXPECT_EQ(head(report), "||#422|#424");
    EXPECT_EQ(row(report, 0), "1|X|Patch|#437 (#439)");
}

TEST_F(Remediation, ANotificationRenamesNoColumnWhoseTitleTheHostLacks) {
    host.setText(424, std::nullopt);
    start();
    EXPECT_EQ(head(agentSends(notificationData({}) + remediationList(kRequirements))), "||#422|");
}

TEST_F(Remediation, TheWebAgentsListsShowDescriptions) {
    start(Mode::WebAgent);
    for (const std::string& frame : {remediationList(kRequirements), reportList(kRequirements)}) {
        const Notices notices = agentSends(frame);
        EXPECT_EQ(head(notices), "||#422|#424");
        EXPECT_EQ(row(notices, 1), "2|!|Backup|About Backup");
    }
}

TEST_F(Remediation, AVeryLongListArrivesWhole) {
    start();
    std::vector<Requirement> requirements(10'000);
    requirements.back() = {.id = 1, .name = "Last"};
    const Notices list = agentSends(remediationList(requirements)).last();
    EXPECT_EQ(list.attribute("rem_status_text", "value"), "10000 #427");
    EXPECT_EQ(row(list, 9'999), "10000|X|Last|#437 (#439)");
}

TEST_F(Remediation, RunsFromTheFirstStatusToDone) {
    start();
    EXPECT_THAT(agentSends(status({.status = 2, .progress = 10, .cancellable = 1})).last().outline(),
                HasSubstr("state=Transition"));
    EXPECT_EQ(agentSends(remediationList(kRequirements)).attribute("rem_status_text", "value"), "2 #427");

    // The first requirement waits for the user, who starts it.
    Notices shown = agentSends(status({.status = 1, .step = 10}));
    EXPECT_THAT(shown.kinds(),
                ElementsAre("apilog statusnotification", "popup nac_remediaton_popup", "update stat_outlinelistbox",
                            "update overview_stat_outlinelistbox", "update tray_state_string"));
    EXPECT_NOTICES(shown.with("nac_remediaton_popup"), window("show=true"));
    EXPECT_THAT(shown.last().outline(), HasSubstr(R"(
  label id=rem_req_active_title value=#415 color=black hidden=false disabled=false
  label id=rem_req_active_desc_title value=#416 color=black hidden=false disabled=false
  label id=rem_req_active_name value='Patch   (#437)' color=black hidden=false disabled=false
  label id=rem_req_active_desc value='About Patch' color=black hidden=false disabled=false
  button id=rem_req_active_not_launch_btn label=#441 tooltip=#441 hidden=true disabled=false
  button id=rem_retry_btn label=#433 tooltip=#433 hidden=true disabled=false
  button id=rem_req_active_start_btn label=#440 tooltip=#440 hidden=false disabled=false
  button id=rem_req_active_skip_btn label=#442 tooltip=#442 hidden=true disabled=false
  label id=rem_req_active_action value=#439 color=black hidden=true disabled=false
  outlinelistbox id=rem_req_list_items updaterows=false selected_row=0 num_columns=4
)"));
    EXPECT_EQ(row(shown, 0), "1|X|Patch|#447");
    EXPECT_THAT(press("rem_req_active_start_btn").requests,
                ElementsAre(test::fromHex("13000000 65002409 54 03 01000000 03 0a000000")));

    // It is worked on; only a new state redraws the list.
    shown = agentSends(status({.status = 2, .step = 10, .progress = 30}));
    EXPECT_EQ(row(shown, 0), "1|@|Patch|#446");
    EXPECT_EQ(shown.attribute("rem_req_active_start_btn", "disabled"), "true");
    shown = agentSends(status({.status = 2, .step = 10, .progress = 60}));
    EXPECT_NOTICES(shown.with("rem_req_"), "");
    EXPECT_NOTICES(shown.with("nac_remediaton_popup"), "");
    EXPECT_EQ(row(agentSends(status({.status = 3, .step = 10})), 0), "1|@|Patch|#448");
    shown = agentSends(status({.status = 4, .step = 10}));
    EXPECT_EQ(row(shown, 0), "1|O|Patch|#445");
    EXPECT_EQ(shown.attribute("rem_status_text", "value"), "1 #427");

    // The optional one is skipped.
    shown = agentSends(status({.status = 1, .step = 20}));
    EXPECT_EQ(row(shown, 1), "2|!|Backup|#447");
    EXPECT_EQ(shown.attribute("rem_req_list_items", "selected_row"), "1");
    EXPECT_EQ(shown.attribute("rem_req_active_name", "value"), "Backup   (#436)");
    EXPECT_EQ(shown.attribute("rem_req_active_skip_btn", "hidden"), "false");
    EXPECT_THAT(press("rem_req_active_skip_btn").requests, ElementsAre(action(5, 20)));
    EXPECT_EQ(row(agentSends(status({.status = 9, .step = 20})), 1), "2|!|Backup|#454");

    // The manual one does not raise the window; the agent asks about it, and takes the question back when it is met.
    shown = agentSends(status({.status = 3, .step = 30}));
    EXPECT_NOTICES(shown.with("nac_remediaton_popup"), "");
    EXPECT_THAT(shown.outline(), HasSubstr(R"(
  label id=rem_req_active_action value=#438 color=black hidden=false disabled=false
  button id=rem_req_active_skip_btn label=#442 tooltip=#442 hidden=true disabled=true
  button id=rem_req_active_start_btn label=#440 tooltip=#440 hidden=true disabled=true
)"));
    agentSends(popup(0, "Encrypt the disk", {1}, {"OK"}));
    shown = agentSends(status({.status = 4, .step = 30}));
    EXPECT_NOTICES(shown.with("type=\"popup\""), disposal("custom_popup"));
    EXPECT_EQ(shown.attribute("rem_status_text", "value"), "#428");

    shown = agentSends(status({.status = 4, .compliant = 2, .remStatus = 2}));
    EXPECT_NOTICES(shown.with("type=\"popup\""), window("show=false"));
    EXPECT_THAT(shown.last().outline(), HasSubstr("state=Good"));
    EXPECT_EQ(shown.attribute("rem_done_btn", "hidden"), "false");
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, 30)));
}

TEST_F(Remediation, AQuestionGoesWhenItsStepEnds) {
    start();
    agentSends(remediationList(kRequirements));
    const std::pair<Status, bool> steps[] = {
        {{.status = 2, .step = 30}, false},
        {{.status = 4, .step = 99}, false},
        {{.status = 9, .step = 30}, true},
        {{.status = 2, .step = -1}, true},
    };
    for (const auto& [message, closes] : steps) {
        agentSends(popup(0, "Question", {1}, {"OK"}));
        EXPECT_NOTICES(agentSends(status(message)).with("custom_popup"), closes ? disposal("custom_popup") : "");
    }
}

} // namespace
} // namespace e2e

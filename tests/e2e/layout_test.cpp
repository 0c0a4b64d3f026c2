// What the host is shown when the plug-in starts, and when the profile changes.
#include "Session.h"

namespace e2e {
namespace {

constexpr char kControls[] = R"(
    pvguiNotice type=setup timestamp state=Neutral module
      label id=simple_tile_label value=#409: tooltip=#687 color=black hidden=false disabled=false
      label id=simple_status value=#411 tooltip=#411 color=black hidden=false disabled=false
      log messagehistory=#411
      traystate id=tray_state_string value=#464
      label id=simple_second_status value=#453 tooltip=#453 color=black hidden=false disabled=false
      button id=simple_action_btn label=#432 tooltip=#432 hidden=true disabled=false OnPress
      button id=nac_try_again_btn label=#433 tooltip=#433 hidden=true disabled=false OnPress
      button id=detail_tile_label label=#410 tooltip=#410 hidden=true disabled=false OnPress
      button id=help_tile_btn label=#43 tooltip=#43 hidden=true disabled=false OnPress
      label id=simple_progress_percent value=' ' color=black hidden=true disabled=false
      progressmeter id=simple_progress_meter progressvalue=0 progressupper=100 hidden=true
      label id=nac_grace_period_timer_label value=#419 color=black hidden=true disabled=false
      timer id=nac_grace_period_timer value=0 hidden=true disabled=false
      label id=rem_description value=#414 color=black hidden=false disabled=false
      label id=rem_summary_label value=#413 color=black hidden=false disabled=false
      label id=rem_update_details_label value=#426 color=black hidden=false disabled=false
      label id=rem_time_allowed_label value=#418 color=black hidden=true disabled=false
      label id=rem_time_allowed value=00:00:00 color=black hidden=true disabled=false
      label id=rem_time_remaining_label value=#419 color=black hidden=true disabled=false
      timer id=rem_time_remaining value=0 hidden=true disabled=false
      label id=rem_time_remaining_warning value=#420 color=black hidden=true disabled=false
      label id=rem_time_remaining_warning_img value=' ' color=black hidden=true disabled=false
      label id=rem_progress_label value=#421 color=black hidden=true disabled=false
      progressmeter id=rem_progress_bar progressvalue=0 progressupper=100 hidden=true
      label id=rem_progress_percent value=0% color=black hidden=true disabled=false
      label id=rem_status_text value='0 #427' color=black hidden=false disabled=false
      label id=rem_req_active_title value=#415 color=black hidden=false disabled=false
      label id=rem_req_active_desc_title value=#416 color=black hidden=false disabled=false
      label id=rem_req_active_desc_details value=#417 color=black hidden=false disabled=false
      label id=rem_req_list_details_btn value=#429 color=black hidden=false disabled=false
      label id=rem_req_active_name value=' ' color=black hidden=false disabled=true
      label id=rem_req_active_desc value=' ' color=black hidden=false disabled=true
      label id=rem_req_active_action value=#438 color=black hidden=true disabled=false
      button id=rem_req_active_not_launch_btn label=#441 tooltip=#441 hidden=true disabled=false OnPress
      button id=rem_retry_btn label=#433 tooltip=#433 hidden=true disabled=false OnPress
      label id=rem_grace_time_remaining_label value=#419 color=black hidden=true disabled=false
      timer id=rem_grace_time_remaining value=0 hidden=true disabled=false
      button id=rem_req_active_skip_btn label=#442 tooltip=#442 hidden=true disabled=false OnPress
      button id=rem_req_active_start_btn label=#440 tooltip=#440 hidden=true disabled=false OnPress
      button id=rem_hide_btn label=#431 tooltip=#431 hidden=true disabled=false OnPress
      button id=rem_cancel_btn label=#432 tooltip=#432 hidden=false disabled=true OnPress
      button id=rem_done_btn label=#434 tooltip=#434 hidden=true disabled=true OnPress
      button id=rem_skipall_btn label=#443 tooltip=#443 hidden=true disabled=true OnPress
)";

constexpr char kWindowAndStatistics[] = R"(
    pvguiNotice module type=popup
      popup timestamp id=nac_remediaton_popup type=remediation show=false
        closebutton id=rem_close_btn OnClose
    pvguiNotice module type=setup timestamp
      outlinelistbox id=overview_stat_outlinelistbox updaterows=false num_columns=2
        listgroup id=stat_group_nac
          listrowcolumn label='#409 (#464)'
          listrow id=stat_id_last_check
            listrowcolumn label=#472
            listrowcolumn label=#464
    pvguiNotice module type=setup timestamp
      preferences
      outlinelistbox id=stat_outlinelistbox updaterows=false num_columns=2
        listgroup id=stat_group_compliance_info
          listrowcolumn label=#465
          listrow id=stat_id_current_status
            listrowcolumn label=#467
            listrowcolumn label=#464
          listrow id=stat_id_acceptable_usage_policy
            listrowcolumn label=#482
            listrowcolumn label=#487
          listrow id=stat_id_last_check
            listrowcolumn label=#472
            listrowcolumn label=#464
          listrow id=stat_id_outstanding_req
            listrowcolumn label=#468
            listrowcolumn label=#464
          listrow id=stat_id_outstanding_optionals
            listrowcolumn label=#469
            listrowcolumn label=#464
          listrow id=stat_id_module_version
            listrowcolumn label=#470
            listrowcolumn label=#464
        listgroup id=stat_group_connection_info
          listrowcolumn label=#466
          listrow id=stat_id_policy_server
            listrowcolumn label=#471
            listrowcolumn label=#464
      listbox id=av_as_listbox updaterows=false num_columns=5
        listhead
          listheader label=#473
          listheader label=#474
          listheader label=#476
          listheader label=#477
          listheader label=#478
      listbox id=system_check_listbox updaterows=false num_columns=3
        listhead
          listheader label=#480
          listheader label=#268
          listheader label=#481
)";

using Layout = Session;

TEST_F(Layout, AStartBuildsTheWholeInterface) {
    EXPECT_NOTICES(start(), kControls, kWindowAndStatistics, tile("Neutral", "#449", "#450"), eventLog("start"));
    EXPECT_EQ(greeting, test::fromHex("13000000 67000409 5c 21 05000000") + "en-us");
}

TEST_F(Layout, TheWebAgentGetsReportButtonsAndALogFile) {
    std::filesystem::create_directory("/tmp/FlickerAgentLogs");
    const Notices controls = start(Mode::WebAgent).first();
    EXPECT_THAT(controls.outline(), testing::EndsWith(R"(
  button id=rem_cancel_btn label=#432 tooltip=#432 hidden=true disabled=true OnPress
  button id=rem_done_btn label=#434 tooltip=#434 hidden=true disabled=true OnPress
  button id=rem_skipall_btn label=#443 tooltip=#443 hidden=true disabled=true OnPress
  button id=quit_btn label=#491 tooltip=#491 hidden=true disabled=true OnPress
  button id=rescan_btn label=#492 tooltip=#492 hidden=true disabled=true OnPress
  button id=save_report_btn label=#493 tooltip=#493 hidden=true disabled=true OnPress
  button id=close_btn label=#124 tooltip=#124 hidden=true disabled=true OnPress
)"));
    EXPECT_THAT(test::readFile("/tmp/FlickerAgentLogs/obc_vexatempui.log"),
                testing::HasSubstr("Extracted locale en-us"));
}

TEST_F(Layout, AChangedProfileTakesEffectAtOnce) {
    start();
    EXPECT_NOTICES(agentSends(profileChanged({1, 11, 10, 9})), R"(
        pvguiNotice module type=update timestamp
          button id=nac_try_again_btn label=#433 tooltip=#433 hidden=true disabled=false
        pvguiNotice module type=refresh_ui timestamp
    )",
                   kControls, kWindowAndStatistics);

    writeProfile("<EnableRescanButton>1</EnableRescanButton>");
    EXPECT_EQ(agentSends(profileChanged({11})).attribute("nac_try_again_btn", "hidden"), "false");
    const Notices twice = agentSends(profileChanged({9, 9}));
    EXPECT_EQ(twice.xml.size(), 10U);
    EXPECT_EQ(twice.control("nac_try_again_btn"),
              "button id=nac_try_again_btn label=#433 tooltip=#433 hidden=false disabled=false OnPress");

    const std::string list = agentSends(remediationList({})).subtree("rem_req_list_items");
    EXPECT_THAT(test::lines(list), testing::Contains(testing::HasSubstr("listheader")).Times(4));
}

TEST_F(Layout, ATextThatTheHostLacksIsEmpty) {
    host.setText(409, std::nullopt);
    host.setText(463, std::nullopt);
    host.setText(411, std::string(5000, 'x'));
    const Notices controls = start().first();
    EXPECT_EQ(controls.attribute("simple_tile_label", "value"), ":");
    EXPECT_EQ(controls.attribute("simple_status", "value"), std::string(5000, 'x'));
    EXPECT_EQ(agentSends(status({.status = 2})).control("tray_state_string"), "");
}

} // namespace
} // namespace e2e

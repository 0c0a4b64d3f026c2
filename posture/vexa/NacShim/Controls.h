// The controls of the plug-in's interface: the ids by which the host knows them, and what their events stand for.
#pragma once

#include "ControlActionMap.h"
#include "HostText.h"

/// What the user did. `CNacApiShim::handleEvent` says what each leads to. The host sees the numbers in the echoes.
enum class UiEventCode : int {
    CertChangeSettings = 3,
    CertKeepBlocked = 4,
    CertConnect = 5,
    CertCancel = 6,
    Cancel = 7,
    CloseWindow = 8,
    Hide = 9,
    Start = 10,
    OpenLink = 11,
    Retry = 12,
    Skip = 13,
    SkipAll = 14,
    Done = 15,
    SaveAsOk = 16,
    SaveAsCancel = 17,
    CancelConfirmed = 18,
    CancelWithdrawn = 19,
    UsagePolicyAccepted = 20,
    UsagePolicyDeclined = 21,
    TileCancel = 22,
    TryAgain = 23,
    Details = 24,
    Help = 25,
    Preference = 26,
    FirstAnswer = 27,
    SecondAnswer = 28,
    ThirdAnswer = 29,
    SaveReport = 30,
    Rescan = 31,
    Quit = 32,
    Close = 33,
    None = ControlActionMap::kNoAction,
};

/// A button that always has the same label and meaning.
struct Button {
    const char* id;
    HostText label;
    UiEventCode event;
};

namespace button {

// The tile
constexpr Button TileCancel{"simple_action_btn", HostText::Cancel, UiEventCode::TileCancel};
constexpr Button TryAgain{"nac_try_again_btn", HostText::Retry, UiEventCode::TryAgain};
constexpr Button Details{"detail_tile_label", HostText::Details, UiEventCode::Details};
constexpr Button Help{"help_tile_btn", HostText::Help, UiEventCode::Help};

// The remediation window
constexpr Button OpenLink{"rem_req_active_not_launch_btn", HostText::OpenLink, UiEventCode::OpenLink};
constexpr Button Retry{"rem_retry_btn", HostText::Retry, UiEventCode::Retry};
constexpr Button Skip{"rem_req_active_skip_btn", HostText::Skip, UiEventCode::Skip};
constexpr Button Start{"rem_req_active_start_btn", HostText::Start, UiEventCode::Start};
constexpr Button Hide{"rem_hide_btn", HostText::Hide, UiEventCode::Hide};
constexpr Button Cancel{"rem_cancel_btn", HostText::Cancel, UiEventCode::Cancel};
constexpr Button Done{"rem_done_btn", HostText::Done, UiEventCode::Done};
constexpr Button SkipAll{"rem_skipall_btn", HostText::SkipAll, UiEventCode::SkipAll};

// With the web agent only
constexpr Button Quit{"quit_btn", HostText::Quit, UiEventCode::Quit};
constexpr Button Rescan{"rescan_btn", HostText::Rescan, UiEventCode::Rescan};
constexpr Button SaveReport{"save_report_btn", HostText::SaveReport, UiEventCode::SaveReport};
constexpr Button Close{"close_btn", HostText::Close, UiEventCode::Close};

// The question whether to cancel
constexpr Button ConfirmCancel{"cancel_confirmation_yes_btn", HostText::Yes, UiEventCode::CancelConfirmed};
constexpr Button WithdrawCancel{"cancel_confirmation_no_btn", HostText::No, UiEventCode::CancelWithdrawn};

} // namespace button

/// The ids of the other controls.
namespace ctrl {

// The tile
constexpr char TileLabel[] = "simple_tile_label";
constexpr char TileStatus[] = "simple_status";
constexpr char TileSecondStatus[] = "simple_second_status";
constexpr char TilePercent[] = "simple_progress_percent";
constexpr char TileProgress[] = "simple_progress_meter";
constexpr char TileGraceLabel[] = "nac_grace_period_timer_label";
constexpr char TileGraceTimer[] = "nac_grace_period_timer";
constexpr char TrayStateString[] = "tray_state_string";
constexpr char MessageHistory[] = "nac_panel_message_history";

// The remediation window
constexpr char RemCloseBox[] = "rem_close_btn";
constexpr char RemDescription[] = "rem_description";
constexpr char RemSummary[] = "rem_summary_label";
constexpr char RemUpdateDetails[] = "rem_update_details_label";
constexpr char RemTimeAllowedLabel[] = "rem_time_allowed_label";
constexpr char RemTimeAllowed[] = "rem_time_allowed";
constexpr char RemTimeRemainingLabel[] = "rem_time_remaining_label";
constexpr char RemTimeRemaining[] = "rem_time_remaining";
constexpr char RemTimeWarning[] = "rem_time_remaining_warning";
constexpr char RemTimeWarningImage[] = "rem_time_remaining_warning_img";
constexpr char RemGraceLabel[] = "rem_grace_time_remaining_label";
constexpr char RemGraceTimer[] = "rem_grace_time_remaining";
constexpr char RemProgressLabel[] = "rem_progress_label";
constexpr char RemProgress[] = "rem_progress_bar";
constexpr char RemPercent[] = "rem_progress_percent";
constexpr char RemStatusText[] = "rem_status_text";
constexpr char RemListDetails[] = "rem_req_list_details_btn"; ///< A label, in spite of its id.

// Its panel for the active requirement, which also shows the agent's notifications
constexpr char ActiveTitle[] = "rem_req_active_title";
constexpr char ActiveName[] = "rem_req_active_name";
constexpr char ActiveDescriptionTitle[] = "rem_req_active_desc_title";
constexpr char ActiveDescriptionDetails[] = "rem_req_active_desc_details";
constexpr char ActiveDescription[] = "rem_req_active_desc";
constexpr char ActiveAction[] = "rem_req_active_action";

// Lists
constexpr char RequirementList[] = "rem_req_list_items";
constexpr char SystemCheckList[] = "system_check_listbox";
constexpr char ProductList[] = "av_as_listbox";
constexpr char Statistics[] = "stat_outlinelistbox";
constexpr char StatisticsOverview[] = "overview_stat_outlinelistbox";

// Popups
constexpr char QuestionText[] = "nac_popup_header";
constexpr char FirstAnswer[] = "nac_popup_1_btn";
constexpr char SecondAnswer[] = "nac_popup_2_btn";
constexpr char ThirdAnswer[] = "nac_popup_3_btn";
constexpr char UsagePolicyAccept[] = "nac_aup_ok_btn";
constexpr char UsagePolicyDecline[] = "nac_aup_cancel_btn";
constexpr char CancelQuestionText[] = "cancel_confirmation_label";
constexpr char CertWarningImport[] = "cwarn_import_cert_checkbox";
constexpr char CertWarningConnect[] = "cwarn_connect_btn";
constexpr char CertWarningCancel[] = "cwarn_cancel_btn";
constexpr char CertWarningCloseBox[] = "cwarn_close_btn";
constexpr char CertBlockedChangeSettings[] = "cblocked_change_settings_btn";
constexpr char CertBlockedCancel[] = "cblocked_cancel_btn";
constexpr char CertBlockedCloseBox[] = "cblocked_close_btn";

} // namespace ctrl

/// The ids of popups. Each also names the group of the action map that holds the popup's events.
namespace popup_id {
constexpr char RemediationWindow[] = "nac_remediaton_popup"; ///< Hosts know it by this spelling.
constexpr char Custom[] = "custom_popup";
constexpr char UsagePolicy[] = "nac_aup_popup";
constexpr char SaveAs[] = "rem_save_as_popup";
constexpr char PathLaunch[] = "rem_path_launch";
constexpr char CancelConfirmation[] = "cancel_confirmation_popup";
constexpr char CertWarning[] = "cert_warning_popup";
constexpr char CertBlocked[] = "cert_blocked_popup";
} // namespace popup_id

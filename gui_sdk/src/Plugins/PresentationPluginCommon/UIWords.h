// The words of the documents that plug-ins and the host exchange. The ids of controls are each plug-in's own.
#pragma once

/// The root elements.
namespace root_name {
inline constexpr char Event[] = "pvguiEvent";
inline constexpr char Notice[] = "pvguiNotice";
} // namespace root_name

/// Attribute names.
namespace attr {
inline constexpr char Type[] = "type";
inline constexpr char Subtype[] = "subtype";
inline constexpr char State[] = "state";
inline constexpr char Tag[] = "tag";
inline constexpr char Module[] = "module";
inline constexpr char Id[] = "id";
inline constexpr char Value[] = "value";
inline constexpr char Disabled[] = "disabled";
inline constexpr char Editable[] = "editable";
inline constexpr char Selected[] = "selected";
inline constexpr char Hidden[] = "hidden";
inline constexpr char Label[] = "label";
inline constexpr char MaxLength[] = "maxlength";
inline constexpr char Tooltip[] = "tooltip";
inline constexpr char Checked[] = "checked";
inline constexpr char Class[] = "class";
inline constexpr char Audible[] = "audible";
inline constexpr char Focus[] = "focus";
inline constexpr char Popup[] = "popup";
inline constexpr char Timestamp[] = "timestamp";
inline constexpr char Color[] = "color";
inline constexpr char Sensitive[] = "sensitive";
inline constexpr char Severity[] = "severity";
inline constexpr char Style[] = "style";
inline constexpr char Bold[] = "bold";
inline constexpr char Dispose[] = "dispose";
inline constexpr char Server[] = "server";
inline constexpr char CertErrors[] = "certErrors";
inline constexpr char AllowImport[] = "allowImport";
inline constexpr char Url[] = "url";
} // namespace attr

/// Values of the "type" of a popup element.
namespace popup_type {
inline constexpr char Custom[] = "custom";
inline constexpr char Banner[] = "banner";
inline constexpr char CustomModal[] = "custom_modal";
inline constexpr char Notification[] = "notification";
inline constexpr char Message[] = "message";
inline constexpr char File[] = "file";
inline constexpr char CertBlocked[] = "certBlocked";
inline constexpr char CertWarning[] = "certWarning";
inline constexpr char Remediation[] = "remediation";
inline constexpr char RemSaveAs[] = "rem_saveas";
inline constexpr char RemPathLaunch[] = "rem_path_launch";
inline constexpr char Aup[] = "aup_popup_type";
inline constexpr char Browser[] = "browser";
inline constexpr char UrlLaunch[] = "url_launch";
inline constexpr char BrowserPlugin[] = "browser_plugin";
inline constexpr char OpenFileDialog[] = "open_file_dialog";
inline constexpr char Scanning[] = "scanning";
inline constexpr char TxaAlertBrowser[] = "txa_alert_browser";
inline constexpr char TxaAuthBrowser[] = "txa_auth_browser";
} // namespace popup_type

/// Elements and attributes of layouts and lists.
namespace layout {
inline constexpr char Title[] = "title";
inline constexpr char Row[] = "row";
inline constexpr char Layout[] = "layout";
inline constexpr char Preferences[] = "preferences";
inline constexpr char ComboItem[] = "comboitem";
inline constexpr char ListRows[] = "listrows";
inline constexpr char ListRow[] = "listrow";
inline constexpr char SelectedRow[] = "selected_row";
inline constexpr char NumColumns[] = "num_columns";
inline constexpr char ListRowColumn[] = "listrowcolumn";
inline constexpr char ListHead[] = "listhead";
inline constexpr char ListHeader[] = "listheader";
inline constexpr char ListItem[] = "listitem";
inline constexpr char ListGroup[] = "listgroup";
inline constexpr char UpdateRows[] = "updaterows";
inline constexpr char Radio[] = "radio";
inline constexpr char Application[] = "application";
inline constexpr char DefaultFileName[] = "defaultFileName";
inline constexpr char FileDistPath[] = "fileDistPath";
inline constexpr char Text[] = "text";
inline constexpr char Log[] = "log";
inline constexpr char PrefIndent[] = "pref-indent";
inline constexpr char GroupList[] = "group_list";
inline constexpr char Hyperlink[] = "hyperlink";
inline constexpr char ProgressMeter[] = "progressmeter";
inline constexpr char ProgressUpper[] = "progressupper";
inline constexpr char ProgressValue[] = "progressvalue";
} // namespace layout

/// What a window is told to do, and its attributes.
namespace window {
inline constexpr char Show[] = "show";
inline constexpr char Minimize[] = "minimize";
inline constexpr char Attention[] = "attention";
inline constexpr char DisableQuit[] = "disableQuit";
inline constexpr char ShowPreferences[] = "showpreferences";
inline constexpr char Accessibility[] = "accessibility";
inline constexpr char PositionRelativeTo[] = "positionrelativeto";
inline constexpr char MessageHistory[] = "messagehistory";
inline constexpr char System[] = "system";
} // namespace window

/// The attribute that holds the handler id of an event, each followed by its companion.
namespace event_attr {
inline constexpr char OnPress[] = "OnPress";
inline constexpr char OnPressID[] = "OnPressID";
inline constexpr char OnSelect[] = "OnSelect";
inline constexpr char OnSelectID[] = "OnSelectID";
inline constexpr char OnDoubleClick[] = "OnDoubleClick";
inline constexpr char OnDoubleClickID[] = "OnDoubleClickID";
inline constexpr char OnPressEnter[] = "OnPressEnter";
inline constexpr char OnPressEnterID[] = "OnPressEnterID";
inline constexpr char OnOK[] = "OnOK";
inline constexpr char OnOKID[] = "OnOKID";
inline constexpr char OnCancel[] = "OnCancel";
inline constexpr char OnCancelID[] = "OnCancelID";
inline constexpr char OnError[] = "OnError";
inline constexpr char OnErrorID[] = "OnErrorID";
inline constexpr char OnClose[] = "OnClose";
inline constexpr char OnCloseID[] = "OnCloseID";
inline constexpr char OnBrowseEvent[] = "OnBrowseEvent";
inline constexpr char OnBrowseEventID[] = "OnBrowseEventID";
} // namespace event_attr

/// Settings and operations of an embedded browser.
namespace browser_key {
inline constexpr char ExitCode[] = "exitcode";
inline constexpr char StartUrl[] = "start_url";
inline constexpr char FinalUrl[] = "final_url";
inline constexpr char CpTargetUrl[] = "cp_target_url";
inline constexpr char CookieName[] = "cookie_name";
inline constexpr char ErrorCookieName[] = "error_cookie_name";
inline constexpr char Operation[] = "operation";
inline constexpr char OperationTimeout[] = "operation_timeout";
inline constexpr char Error[] = "error";
inline constexpr char UserAgent[] = "user_agent";
inline constexpr char IsExternal[] = "is_external";
inline constexpr char DisableBrowserControls[] = "disable_browser_controls";
inline constexpr char DisableSystemProxy[] = "disable_system_proxy";
inline constexpr char ClientCertReqIgnoredFqdns[] = "client_cert_req_ignored_fqdns";
inline constexpr char BrowseForCookie[] = "browse_for_cookie";
inline constexpr char Browse[] = "browse";
inline constexpr char BrowseForLocalContent[] = "browse_for_local_content";
inline constexpr char DispatchEvent[] = "dispatch_event";
inline constexpr char EventDispatchName[] = "event_dispatch_name";
inline constexpr char EventDispatchDetail[] = "event_dispatch_detail";
inline constexpr char EventsToCapture[] = "events_to_capture";
} // namespace browser_key

/// What an embedded browser reports.
namespace browser_result {
inline constexpr char Unknown[] = "unknown";
inline constexpr char ErrorClientCert[] = "errorclientcert";
inline constexpr char BadServerCert[] = "badservercert";
inline constexpr char Navigating[] = "navigating";
inline constexpr char GettingCookie[] = "getting_cookie";
inline constexpr char Timeout[] = "timeout";
inline constexpr char Aborted[] = "aborted";
inline constexpr char Error[] = "error";
} // namespace browser_result

/// Values of "severity".
namespace severity {
inline constexpr char Error[] = "error";
inline constexpr char Warning[] = "warning";
inline constexpr char Info[] = "info";
inline constexpr char None[] = "none";
} // namespace severity

/// The host's second set of severities, which has the same words.
namespace message_severity = severity;

/// How a status is shown.
namespace status_word {
inline constexpr char Good[] = "good";
inline constexpr char Warning[] = "warning";
inline constexpr char Error[] = "error";
inline constexpr char Busy[] = "busy";
inline constexpr char None[] = "none";
inline constexpr char Paused[] = "paused";
} // namespace status_word

/// The icons of numbered steps.
namespace step_icon {
inline constexpr char Step[] = "step";
inline constexpr char OneActive[] = "one_active";
inline constexpr char OneInactive[] = "one_inactive";
inline constexpr char TwoActive[] = "two_active";
inline constexpr char TwoInactive[] = "two_inactive";
inline constexpr char ThreeActive[] = "the_active";
inline constexpr char ThreeInactive[] = "three_inactive";
inline constexpr char FourActive[] = "four_active";
inline constexpr char FourInactive[] = "four_inactive";
inline constexpr char FiveActive[] = "five_active";
inline constexpr char FiveInactive[] = "five_inactive";
inline constexpr char SixActive[] = "six_active";
inline constexpr char SixInactive[] = "six_inactive";
inline constexpr char SevenActive[] = "seven_active";
inline constexpr char SevenInactive[] = "seven_inactive";
inline constexpr char EightActive[] = "eight_active";
inline constexpr char EightInactive[] = "eight_inactive";
inline constexpr char NineActive[] = "nine_active";
} // namespace step_icon

// The words of the documents that plug-ins and the host exchange. The ids of controls are each plug-in's own.
#pragma once

/// The root elements.
namespace root_name {
constexpr char Event[] = "pvguiEvent";
constexpr char Notice[] = "pvguiNotice";
} // namespace root_name

/// Attribute names.
namespace attr {
constexpr char Type[] = "type";
constexpr char Subtype[] = "subtype";
constexpr char State[] = "state";
constexpr char Tag[] = "tag";
constexpr char Module[] = "module";
constexpr char Id[] = "id";
constexpr char Value[] = "value";
constexpr char Disabled[] = "disabled";
constexpr char Editable[] = "editable";
constexpr char Selected[] = "selected";
constexpr char Hidden[] = "hidden";
constexpr char Label[] = "label";
constexpr char MaxLength[] = "maxlength";
constexpr char Tooltip[] = "tooltip";
constexpr char Checked[] = "checked";
constexpr char Class[] = "class";
constexpr char Audible[] = "audible";
constexpr char Focus[] = "focus";
constexpr char Popup[] = "popup";
constexpr char Timestamp[] = "timestamp";
constexpr char Color[] = "color";
constexpr char Sensitive[] = "sensitive";
constexpr char Severity[] = "severity";
constexpr char Style[] = "style";
constexpr char Bold[] = "bold";
constexpr char Dispose[] = "dispose";
constexpr char Server[] = "server";
constexpr char CertErrors[] = "certErrors";
constexpr char AllowImport[] = "allowImport";
constexpr char Url[] = "url";
} // namespace attr

/// Values of the "type" of a popup element.
namespace popup_type {
constexpr char Custom[] = "custom";
constexpr char Banner[] = "banner";
constexpr char CustomModal[] = "custom_modal";
constexpr char Notification[] = "notification";
constexpr char Message[] = "message";
constexpr char File[] = "file";
constexpr char CertBlocked[] = "certBlocked";
constexpr char CertWarning[] = "certWarning";
constexpr char Remediation[] = "remediation";
constexpr char RemSaveAs[] = "rem_saveas";
constexpr char RemPathLaunch[] = "rem_path_launch";
constexpr char Aup[] = "aup_popup_type";
constexpr char Browser[] = "browser";
constexpr char UrlLaunch[] = "url_launch";
constexpr char BrowserPlugin[] = "browser_plugin";
constexpr char OpenFileDialog[] = "open_file_dialog";
constexpr char Scanning[] = "scanning";
constexpr char TxaAlertBrowser[] = "txa_alert_browser";
constexpr char TxaAuthBrowser[] = "txa_auth_browser";
} // namespace popup_type

/// Elements and attributes of layouts and lists.
namespace layout {
constexpr char Title[] = "title";
constexpr char Row[] = "row";
constexpr char Layout[] = "layout";
constexpr char Preferences[] = "preferences";
constexpr char ComboItem[] = "comboitem";
constexpr char ListRows[] = "listrows";
constexpr char ListRow[] = "listrow";
constexpr char SelectedRow[] = "selected_row";
constexpr char NumColumns[] = "num_columns";
constexpr char ListRowColumn[] = "listrowcolumn";
constexpr char ListHead[] = "listhead";
constexpr char ListHeader[] = "listheader";
constexpr char ListItem[] = "listitem";
constexpr char ListGroup[] = "listgroup";
constexpr char UpdateRows[] = "updaterows";
constexpr char Radio[] = "radio";
constexpr char Application[] = "application";
constexpr char DefaultFileName[] = "defaultFileName";
constexpr char FileDistPath[] = "fileDistPath";
constexpr char Text[] = "text";
constexpr char Log[] = "log";
constexpr char PrefIndent[] = "pref-indent";
constexpr char GroupList[] = "group_list";
constexpr char Hyperlink[] = "hyperlink";
constexpr char ProgressMeter[] = "progressmeter";
constexpr char ProgressUpper[] = "progressupper";
constexpr char ProgressValue[] = "progressvalue";
} // namespace layout

/// What a window is told to do, and its attributes.
namespace window {
constexpr char Show[] = "show";
constexpr char Minimize[] = "minimize";
constexpr char Attention[] = "attention";
constexpr char DisableQuit[] = "disableQuit";
constexpr char ShowPreferences[] = "showpreferences";
constexpr char Accessibility[] = "accessibility";
constexpr char PositionRelativeTo[] = "positionrelativeto";
constexpr char MessageHistory[] = "messagehistory";
constexpr char System[] = "system";
} // namespace window

/// The attribute that holds the handler id of an event, each followed by its companion.
namespace event_attr {
constexpr char OnPress[] = "OnPress";
constexpr char OnPressID[] = "OnPressID";
constexpr char OnSelect[] = "OnSelect";
constexpr char OnSelectID[] = "OnSelectID";
constexpr char OnDoubleClick[] = "OnDoubleClick";
constexpr char OnDoubleClickID[] = "OnDoubleClickID";
constexpr char OnPressEnter[] = "OnPressEnter";
constexpr char OnPressEnterID[] = "OnPressEnterID";
constexpr char OnOK[] = "OnOK";
constexpr char OnOKID[] = "OnOKID";
constexpr char OnCancel[] = "OnCancel";
constexpr char OnCancelID[] = "OnCancelID";
constexpr char OnError[] = "OnError";
constexpr char OnErrorID[] = "OnErrorID";
constexpr char OnClose[] = "OnClose";
constexpr char OnCloseID[] = "OnCloseID";
constexpr char OnBrowseEvent[] = "OnBrowseEvent";
constexpr char OnBrowseEventID[] = "OnBrowseEventID";
} // namespace event_attr

/// Settings and operations of an embedded browser.
namespace browser_key {
constexpr char ExitCode[] = "exitcode";
constexpr char StartUrl[] = "start_url";
constexpr char FinalUrl[] = "final_url";
constexpr char CpTargetUrl[] = "cp_target_url";
constexpr char CookieName[] = "cookie_name";
constexpr char ErrorCookieName[] = "error_cookie_name";
constexpr char Operation[] = "operation";
constexpr char OperationTimeout[] = "operation_timeout";
constexpr char Error[] = "error";
constexpr char UserAgent[] = "user_agent";
constexpr char IsExternal[] = "is_external";
constexpr char DisableBrowserControls[] = "disable_browser_controls";
constexpr char DisableSystemProxy[] = "disable_system_proxy";
constexpr char ClientCertReqIgnoredFqdns[] = "client_cert_req_ignored_fqdns";
constexpr char BrowseForCookie[] = "browse_for_cookie";
constexpr char Browse[] = "browse";
constexpr char BrowseForLocalContent[] = "browse_for_local_content";
constexpr char DispatchEvent[] = "dispatch_event";
constexpr char EventDispatchName[] = "event_dispatch_name";
constexpr char EventDispatchDetail[] = "event_dispatch_detail";
constexpr char EventsToCapture[] = "events_to_capture";
} // namespace browser_key

/// What an embedded browser reports.
namespace browser_result {
constexpr char Unknown[] = "unknown";
constexpr char ErrorClientCert[] = "errorclientcert";
constexpr char BadServerCert[] = "badservercert";
constexpr char Navigating[] = "navigating";
constexpr char GettingCookie[] = "getting_cookie";
constexpr char Timeout[] = "timeout";
constexpr char Aborted[] = "aborted";
constexpr char Error[] = "error";
} // namespace browser_result

/// Values of "severity".
namespace severity {
constexpr char Error[] = "error";
constexpr char Warning[] = "warning";
constexpr char Info[] = "info";
constexpr char None[] = "none";
} // namespace severity

/// The host's second set of severities, which has the same words.
namespace message_severity = severity;

/// How a status is shown.
namespace status_word {
constexpr char Good[] = "good";
constexpr char Warning[] = "warning";
constexpr char Error[] = "error";
constexpr char Busy[] = "busy";
constexpr char None[] = "none";
constexpr char Paused[] = "paused";
} // namespace status_word

/// The icons of numbered steps.
namespace step_icon {
constexpr char Step[] = "step";
constexpr char OneActive[] = "one_active";
constexpr char OneInactive[] = "one_inactive";
constexpr char TwoActive[] = "two_active";
constexpr char TwoInactive[] = "two_inactive";
constexpr char ThreeActive[] = "the_active";
constexpr char ThreeInactive[] = "three_inactive";
constexpr char FourActive[] = "four_active";
constexpr char FourInactive[] = "four_inactive";
constexpr char FiveActive[] = "five_active";
constexpr char FiveInactive[] = "five_inactive";
constexpr char SixActive[] = "six_active";
constexpr char SixInactive[] = "six_inactive";
constexpr char SevenActive[] = "seven_active";
constexpr char SevenInactive[] = "seven_inactive";
constexpr char EightActive[] = "eight_active";
constexpr char EightInactive[] = "eight_inactive";
constexpr char NineActive[] = "nine_active";
} // namespace step_icon

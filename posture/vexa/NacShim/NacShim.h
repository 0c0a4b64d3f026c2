// The plug-in object: it turns the agent's notifications into notices for the host, and the user's events into
// requests for the agent.
#pragma once

#include "AgentCodes.h"
#include "ControlActionMap.h"
#include "Controls.h"
#include "INacApi.h"
#include "ManualLock.h"
#include "Notices.h"
#include "PresentationPlugin.h"
#include "RequirementList.h"
#include "XmlUIEvent.h"

#include <atomic>
#include <condition_variable>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

struct AnsweredPopup;
struct WkLogSite;
struct StatGroup;
struct StatRow;

/// One answer that the agent offers in a popup.
struct PopupReply {
    /// What the agent is told when the user chooses it.
    int32_t buttonValue = 0;
    std::string label;
};

/// What the remediation window is told to do.
enum class WindowMode : int { Hide, Show, Minimize, Attention };

/// The host's threads and the link's receive thread take turns under one recursive lock, which is also held while the
/// host is called. Only a stop lets go of it, for as long as it waits for the receive thread; a `Start`, `Stop` or
/// `Unregister` of another thread then waits for that stop.
///
/// From inside a callback, on whatever thread, the host may call every operation but the destructor. The operation
/// that made the callback is completed afterwards. What a callback throws is logged and goes no further.
///
/// The order of the virtual operations is binary interface.
class CNacApiShim final : public IPresentationPlugin, public INacApiCB {
public:
    // What the host calls [any thread]

    bool SupportsInterface(const char* name, int version) override;
    /// Ends the link, without `StopNotification`.
    ~CNacApiShim() override;

    int Register(const char* name, int pluginId, IPresentationCB* callbacks, ITranslator* translator) override;
    /// Resets the interface even when it then fails, and shows a failure on the tile. One plug-in object of a process
    /// can be started at a time.
    int Start() override;
    /// Calls `StopNotification` unless there is no agent client, as before the first successful `Start`.
    int Stop(int reason) override;
    int Unregister() override;

    // These take no lock.
    bool IsUIEnabled() override;
    int GetIdentity(char* buffer, size_t* length) override;
    int GetLabel(char* buffer, size_t* length) override;
    int GetDisplayVersion(char* buffer, size_t* length) override;
    int Encrypt(const char* input, size_t inputLength, char* output, size_t* outputLength) override;
    int Decrypt(const char* input, size_t inputLength, char* output, size_t* outputLength) override;

    /// PLUGIN_FAILURE for a text that is no event or stands for no action, PLUGIN_MISSING_INTERFACE without an agent
    /// client, and kLinkNotOpened.
    int EventNotification(const char* xml) override;
    static constexpr int kLinkNotOpened = -1;

    /// Takes a NACLAUNCHMODE, between `Register` and `Start`.
    virtual int setLaunchMode(int launchMode);

    // What the agent client calls [receive thread]. The result is 0 unless one of these says otherwise.

    static constexpr int kPopupShown = -1;
    static constexpr int kListShown = -2;
    static constexpr int kUnknownLinkEvent = -2;
    /// Of a popup or a certificate dialog that cannot be shown.
    static constexpr int kBadData = -4;

    int StatusNotification(const StepStatusMsg& message) override;
    int PopupNotification(const PopupMsg& popup) override;
    int CertDlgNotification(const CertRequestMsg& request) override;
    int PostureNotification(const PostureListMsg& list) override;
    int ReportNotification(const PostureListMsg& list) override;
    int AvAsListNotification(const AvAsListMsg& list) override;
    int PreferencesNotification(const PreferenceListMsg& list) override;
    int ProfileChangeNotification(const ProfileChangedMsg& change) override;
    int SetNotificationData(const NotificationDataMsg& data) override;
    /// An empty payload ends the notification; any other shows the window.
    int ShowNotificationWindow(const std::string& payload) override;
    int CloseAllPopups() override;
    int IpcNotification(IpcWrap::EVENT event) override;

    // Offered beside the two interfaces, and not needed by them. [lock held, or no other thread at work]

    void setAccessibilityMode(bool on);
    void setNotificationShown(bool shown) { m_bNotificationShown = shown; }
    /// Tells the host that the interface is about to be laid out anew.
    void sendRefreshUi();
    void sendApiLogPreferences(const PreferenceListMsg& list);
    void sendApiLogCertDlg(const CertRequestMsg& request);
    void sendApiLogIpc(IpcWrap::EVENT event);
    /// These two have no effect.
    static int firstReserved() { return PLUGIN_SUCCESS; }
    static int secondReserved() { return PLUGIN_SUCCESS; }

private:
    // Everything below runs with the lock held. An operation that is given a notice only adds to it. Whatever calls the
    // host may find the members changed afterwards, since the host may have called back.

    using PopupReplies = std::vector<PopupReply>;
    enum CloseBox { kWithoutCloseBox, kWithCloseBox };

    bool isWebAgent() const { return m_launchMode == NACLAUNCH_WEBAGENT; }

    // NacShim.cpp: the life cycle

    /// Logs for the operation at `site`.
    int attach(const WkLogSite& site);
    int startApi();
    /// Lets go of the lock, however deeply it is held, while it waits for the receive thread.
    int stopApi();
    /// Waits for the stop that another thread has begun, if any. False on the receive thread, which that stop is
    /// waiting for.
    bool awaitRunningStop();

    // ShimHost.cpp: notices out, texts in

    void sendXmlNotice(XmlUINotice& notice);
    /// Empty when the host does not have the text. [needs no lock]
    std::string lookupHostString(HostText id);
    void setLabel(XmlUINotice& notice, const char* id, HostText text, Visibility visibility);
    XmlUICtrl setButton(XmlUINotice& notice, const Button& which, Visibility visibility,
                        Availability availability = kEnabled);
    /// A list box that has its column titles and no rows.
    XmlUICtrl addListBox(XmlUINotice& notice, const char* id, std::span<const HostText> columns);
    /// Has the control raise `event`, and remembers what that stands for until `group` is removed.
    void bindEvent(XmlUICtrl control, ControlEvent event, UiEventCode code, const char* group,
                   XmlText relatedId = nullptr);
    static constexpr const char* kUngrouped = nullptr;

    // ShimRequests.cpp: requests to the agent, each after its record for the host's log. They give the client's result.

    int sendActionToApi(NACACTION action, int step);
    int sendPopupReplyToApi(int buttonValue, int step, const char* text);
    int sendCertReplyToApi(NACCERTDLGTYPE type, bool connect, bool importCert, bool unblock);
    int sendPreferenceActionToApi(const char* id, bool isChecked);

    using RecordFields = std::initializer_list<std::pair<const char*, XmlText>>;
    void sendEventLog(const char* event, RecordFields fields = {});
    void sendEventLogStart();
    void sendEventLogStop();
    void sendEventLogAction(NACACTION action, int step);
    void sendEventLogPopupReply(int buttonValue, int step, const char* text);
    void sendEventLogCertReply(NACCERTDLGTYPE type, bool connect, bool importCert, bool unblock);
    void sendEventLogPreference(const char* id, bool isChecked);

    // ShimEchoes.cpp: what arrived, for the host's log

    void sendApiLogStatus(const StepStatusMsg& message);
    void sendApiLogPostureList(const PostureListMsg& list, const std::string& prefix);
    void sendApiLogPopup(int style, int step, int buttonCount, const std::string& text, const PopupReplies& replies);
    void sendApiLogAvAsList(const AvAsListMsg& list);
    void sendApiLogEvent(UiEventCode code);

    // ShimLayout.cpp: every control with its first value

    void resetUi();
    void layOutTile(XmlUINotice& notice);
    void layOutRemediationSummary(XmlUINotice& notice);
    void layOutActivePanel(XmlUINotice& notice);
    void layOutRemediationButtons(XmlUINotice& notice);
    void layOutButton(XmlUINotice& notice, const Button& which, Visibility visibility,
                      Availability availability = kEnabled);

    // ShimStatus.cpp: the tile and the tray

    static std::optional<TrayState> trayStateForStatus(StepStatus status, Compliance compliant);
    void addTrayStateString(XmlUINotice& notice, std::optional<TrayState> state, StepStatus status);
    void showStatus(XmlUINotice& notice, const StepStatusMsg& message);
    void showProgress(XmlUINotice& notice, const StepStatusMsg& message);
    /// An empty text hides it.
    void showGracePeriod(XmlUINotice& notice, const std::string& seconds);
    void showVerdictButtons(XmlUINotice& notice, Compliance compliant);
    void setTileLabel(XmlUINotice& notice);
    /// The tile for a situation of the plug-in's own.
    void tileStatusNotification(const std::string& title, const std::string& text, StepStatus status,
                                Compliance subStatus);
    void showFailureTile();

    // ShimRemediation.cpp: the remediation window as the check moves on

    void updateRemediation(XmlUINotice& notice, int stepNumber, StepStatus status);
    void updateTimeRemainingWarning(XmlUINotice& notice, StepStatus status, const std::string& text);
    void updateButtonStates(XmlUINotice& notice, int stepNumber, StepStatus status, RemediationStatus remStatus,
                            bool cancellable, bool restartable);
    bool hasOutstandingRequired() const;
    /// Shows these buttons, if the agent is the web agent. It never hides one.
    void setReportButtons(XmlUINotice& notice, std::initializer_list<Button> buttons);
    /// With the web agent, hides what belongs to a check that has ended.
    void resetRemediationButtons(XmlUINotice& notice);

    // ShimWindow.cpp: the state of that window, and the agent's notifications in it

    void showRemediationWindow(XmlUINotice& notice, WindowMode mode, CloseBox closeBox = kWithoutCloseBox);
    void sendRemediationWindow(WindowMode mode);
    void minimizeRemediationWindow() { sendRemediationWindow(WindowMode::Minimize); }
    void attentionRemediationWindow() { sendRemediationWindow(WindowMode::Attention); }
    /// In accessibility mode, brings the host forward.
    void showApplication();
    /// Sets one of the host's own switches, such as `window::Show`.
    void tellApplication(const char* verb);
    /// Logs for the operation at `site`.
    int openNotificationLink(const WkLogSite& site);

    // ShimRequirements.cpp: the lists of requirements and the active one

    void addRequirements(RequirementList& list, const PostureListMsg& message);
    StatusCode requirementStatusText(StepStatus kind, bool required, bool automatic, std::string& text);
    void updateRemStatusText(XmlUINotice& notice);
    void updateActiveRemItem(XmlUINotice& notice);
    void updatePostureOutlinelistBox(XmlUINotice& notice, const char* listBoxId, const RequirementList& list,
                                     RowUpdate updateRows);

    // ShimStatistics.cpp

    XmlNode addStatGroup(XmlNode& listBox, const StatGroup& group);
    void addStatRow(XmlNode& group, const StatRow& row, const std::string& value);
    void addOverview(XmlUINotice& notice, RowUpdate updateRows, const std::string& statusText,
                     const std::string& lastCheck);
    void sendStatRow(const StatGroup& group, const StatRow& row, const std::string& value);
    std::string statusTextId(Compliance compliant, Phase phase);
    void countOutstanding(Compliance compliant, StepStatus status);

    // Each of these sends its own notices.
    void buildStatistics();
    void addStatComplianceRows(Compliance compliant, StepStatus status, Phase phase);
    void addStatStatusRows();
    void addStatPolicyServerRow(const std::string& text);
    void addStatModuleVersionRow(const std::string& text);
    void addStatLastCheckRow(const std::string& text);
    void addStatAupRow(bool accepted);
    void addOverviewLastCheckRow(const std::string& statusText);

    // ShimPopups.cpp

    /// Returns the key under which the popup counts as open; nothing for bad data.
    /// Logs for the operation at `site`.
    std::optional<std::string> buildPopup(const WkLogSite& site, XmlUINotice& notice, const PopupMsg& popup,
                                          const PopupReplies& replies);
    void buildCustomPopup(XmlUINotice& notice, const std::string& text, const PopupReplies& replies);
    void buildUsagePolicyPopup(XmlUINotice& notice, const std::string& text, const PopupReplies& replies);
    void buildSaveAsPopup(XmlUINotice& notice, const std::string& text, const PopupReplies& replies);
    void buildPathLaunch(XmlUINotice& notice, const std::string& text);
    void buildCancelConfirmation(XmlUINotice& notice, const std::string& text);
    void addPopupTitle(XmlUINotice& notice);
    void addPopupButton(XmlUINotice& notice, XmlNode& parent, const char* id, const std::string& label,
                        UiEventCode code, const char* group, XmlText relatedId = nullptr);
    void addCloseBox(XmlUINotice& notice, const char* id, UiEventCode code, const char* group);
    void openPopup(XmlUINotice& notice, const std::string& key);
    void showCancelConfirmation();
    void showInfoNotification(const std::string& text);
    /// Forgets the handlers of its controls. False, with a warning, when it is not open: an answer to it then goes
    /// nowhere.
    bool closePopup(const std::string& popupId);
    void closePopupIfOpen(const char* popupId);

    /// Answers for which the popup has no place are ignored.
    void offerAnswers(XmlUINotice& notice, XmlNode& parent, const AnsweredPopup& popup, const PopupReplies& replies);
    void withdrawAnswers(const AnsweredPopup& popup);
    void forgetReplies(const AnsweredPopup& popup);
    void sendAnswer(const AnsweredPopup& popup, UiEventCode code, const std::string& text);
    /// Closes the custom popup, or the question added in its place.
    bool closeQuestion();
    void answerCustomPopup(UiEventCode code);
    void answerUsagePolicy(UiEventCode code);
    void answerSaveAs(UiEventCode code, XmlUIEvent& event);

    // ShimCertificates.cpp

    void buildCertWarningPopup(const std::string& server, const std::string& certErrors, bool allowImport);
    void buildCertBlockedPopup(const std::string& server);
    void answerCertWarning(UiEventCode code, const XmlUIEvent& event);
    void answerCertBlocked(UiEventCode code);

    // ShimProducts.cpp

    XmlUICtrl addProductListBox(XmlUINotice& notice);

    // ShimPreferences.cpp

    void constructPreferencesXml(XmlUINotice& notice, const PreferenceItem& item);
    void sendPreferenceAction(XmlUIEvent& event);

    // ShimEvents.cpp: what the user does

    /// Logs for the operation at `site`.
    int handleEvent(const WkLogSite& site, UiEventCode code, XmlUIEvent& event);
    /// For the active requirement.
    void sendAction(NACACTION action);
    void sendAvailability(std::initializer_list<Button> buttons, Availability availability);
    void onCancel();
    void onCancelConfirmed();
    void onHide();
    void onSkipAll();
    void onTryAgain();
    void sendButtonReset();

    /// From the first successful `Start` on, also while stopped.
    std::unique_ptr<INacApi> m_pApi;
    /// The client is running.
    bool m_bAttached = false;
    int m_pluginId = 0;
    std::string m_name;
    IPresentationCB* m_pHostCB = nullptr;
    std::atomic<ITranslator*> m_pTranslator = nullptr;

    std::set<std::string, std::less<>> m_openPopups;
    ControlActionMap m_actionMap;

    // The values that updates of the statistics repeat.
    std::string m_lastCheckText;
    std::string m_outstandingReqText;
    std::string m_outstandingOptText;

    /// The last link that a notification brought, and whether that notification came from an untrusted server.
    std::string m_linkUrl;
    bool m_bLinkUntrusted = false;
    /// The remediation window shows a notification, so status messages leave it alone.
    bool m_bNotificationShown = false;
    int m_progress = 0;

    /// What there is to remediate. Its active id is the step that goes with every request.
    RequirementList m_postureList;
    RequirementList m_reportList;
    WindowMode m_windowMode = WindowMode::Hide;
    std::vector<std::string> m_reqListColumns;
    std::map<UiEventCode, PopupReply> m_popupReplies;

    CManualLock m_lock{CManualLock::kSpinCount};
    /// A stop has let go of the lock.
    bool m_bStopping = false;
    std::condition_variable_any m_stopEnded;

    struct NotificationData {
        std::string title;
        std::string description;
        std::string descriptionDetails;
        std::string buttonText;
        std::string buttonLink;
    } m_notificationData;
    bool m_bServerTrusted = false;
    bool m_bAccessibility = false;
    std::atomic<int> m_launchMode = NACLAUNCH_NO_VALUE;
};

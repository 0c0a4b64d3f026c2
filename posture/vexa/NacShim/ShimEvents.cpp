// What happens when the user presses a button. Controls.h says which control raises which event.
#include "NacShim.h"

#include "HostBoundary.h"
#include "MiscUtils.h"
#include "wk_log.h"

namespace {

// Turns an event from the host into its effect: an action for the agent, a change to windows and
// buttons, or the answer to a popup. EventNotification holds the lock for the whole call, checks
// the event and the agent's interface, looks up the code in `m_actionMap`, echoes it and passes it
// to handleEvent. The map is filled by bindEvent, so controls must have been bound before their
// events can be understood. Plain actions go out through sendAction with the id that is active at
// the moment of the press.
constexpr char kEventNotification[] = "EventNotification";

} // namespace

int CNacApiShim::EventNotification(const char* xml) {
    const CScopedLock lock(m_lock);
    return shieldHost(kEventNotification, PLUGIN_FAILURE, [&]() -> int {
        XmlUIEvent event(xml);
        // Without an id there is nothing to look up, so this is tested before the agent's
        // interface.
        if (event.GetId().empty()) {
            WK_LOG_AS(kEventNotification, WK_LEVEL_INFO,
                      "NACAPI Shim could not validate an incoming event notification.");
            return PLUGIN_FAILURE;
        }
        if (!m_pApi) {
            WK_LOG_AS(kEventNotification, WK_LEVEL_ERROR,
                      "Fatal error, NAC API is missing during an event from the UI");
            return PLUGIN_MISSING_INTERFACE;
        }
        const UiEventCode code{m_actionMap.Lookup(event.GetId().c_str())};
        // Echoed before it is handled, so the log shows the press ahead of the notices that it
        // causes.
        sendApiLogEvent(code);
        return handleEvent(kEventNotification, code, event);
    });
}

int CNacApiShim::handleEvent(const WkLogSite& site, UiEventCode code, XmlUIEvent& event) {
    switch (code) {
    // The active requirement
    case UiEventCode::Start:
        sendAction(NACACTION_START);
        // Start and Skip exclude each other for one requirement, so pressing either disables both.
        sendAvailability({button::Start, button::Skip}, kDisabled);
        break;
    case UiEventCode::Skip:
        sendAction(NACACTION_SKIP);
        sendAvailability({button::Skip, button::Start}, kDisabled);
        break;

    // The remediation as a whole
    case UiEventCode::SkipAll:
        onSkipAll();
        break;
    case UiEventCode::Done:
        sendAction(NACACTION_DONE);
        sendAvailability({button::Done}, kDisabled);
        break;
    case UiEventCode::Hide:
        onHide();
        break;
    // Three different controls lead to the same question to the user.
    case UiEventCode::Cancel:
    case UiEventCode::CloseWindow:
    case UiEventCode::TileCancel:
        onCancel();
        break;
    case UiEventCode::CancelConfirmed:
        onCancelConfirmed();
        break;
    case UiEventCode::CancelWithdrawn:
        // Gives back the two buttons that onCancel disabled, provided that the popup was really
        // closed by this event.
        if (closePopup(popup_id::CancelConfirmation)) {
            sendAvailability({button::Cancel, button::TileCancel}, kEnabled);
        }
        break;

    // A notification
    case UiEventCode::OpenLink:
        // The one case that returns a result of its own; the other handled codes end in
        // PLUGIN_SUCCESS.
        return openNotificationLink(site);
    case UiEventCode::Retry:
        sendAction(NACACTION_RETRY);
        ShowNotificationWindow("");
        break;

    // The tile
    case UiEventCode::TryAgain:
        onTryAgain();
        break;
    case UiEventCode::Details:
        // With neither an active requirement nor a notification the window would have nothing to
        // show, so the press is ignored.
        if (m_postureList.activeId >= 0 || m_bNotificationShown) {
            sendRemediationWindow(WindowMode::Show);
        }
        break;
    // Accepted as a known event, but nothing is sent to the agent or the host.
    case UiEventCode::Help:
        break;

    // The web agent's buttons
    case UiEventCode::SaveReport:
        sendAction(NACACTION_SAVE_REPORT);
        sendAvailability({button::SaveReport}, kDisabled);
        break;
    case UiEventCode::Rescan:
        sendAction(NACACTION_RESCAN);
        sendButtonReset();
        break;
    case UiEventCode::Quit:
        sendAction(NACACTION_QUIT);
        break;
    case UiEventCode::Close:
        sendAction(NACACTION_CLOSE);
        break;

    // Answers to the agent
    case UiEventCode::FirstAnswer:
    case UiEventCode::SecondAnswer:
    case UiEventCode::ThirdAnswer:
        answerCustomPopup(code);
        break;
    case UiEventCode::UsagePolicyAccepted:
    case UiEventCode::UsagePolicyDeclined:
        answerUsagePolicy(code);
        break;
    case UiEventCode::SaveAsOk:
    case UiEventCode::SaveAsCancel:
        answerSaveAs(code, event);
        break;
    case UiEventCode::CertConnect:
    case UiEventCode::CertCancel:
        answerCertWarning(code, event);
        break;
    case UiEventCode::CertChangeSettings:
    case UiEventCode::CertKeepBlocked:
        answerCertBlocked(code);
        break;
    case UiEventCode::Preference:
        sendPreferenceAction(event);
        break;

    case UiEventCode::None:
        WK_LOG_AT(site, WK_LEVEL_INFO, "Api Shim received an unknown event");
        return PLUGIN_FAILURE;
    }
    return PLUGIN_SUCCESS;
}

void CNacApiShim::onSkipAll() {
    sendAction(NACACTION_SKIP_ALL);
    // For the web agent the whole row of remediation buttons is reset; otherwise just the pressed
    // button is disabled.
    if (isWebAgent()) {
        sendButtonReset();
    } else {
        sendAvailability({button::SkipAll}, kDisabled);
    }
}

// A notification or an automatic requirement is minimized, a manual one is hidden. With no active
// item and no notification nothing happens.
void CNacApiShim::onHide() {
    if (m_bNotificationShown) {
        minimizeRemediationWindow();
        return;
    }
    const RequirementItem* item = m_postureList.activeItem();
    if (!item) {
        return;
    }
    if (!item->isAutomatic()) {
        sendRemediationWindow(WindowMode::Hide);
        return;
    }
    // Read before the window is minimized, so that the code below no longer depends on `item`.
    const bool waitsForUser = item->statusKind == StepStatus::WaitingForUser;
    minimizeRemediationWindow();
    if (waitsForUser) {
        attentionRemediationWindow();
        const std::string moduleName = lookupHostString(HostText::ModuleName);
        showInfoNotification(moduleName + ": " + lookupHostString(HostText::RemediationWaiting));
    }
}

void CNacApiShim::onCancel() {
    // While a notification is shown, cancelling merely hides the window: no question is asked and
    // the agent is not told.
    if (m_bNotificationShown) {
        sendRemediationWindow(WindowMode::Hide);
        return;
    }
    // The agent hears of it only once the user has confirmed.
    closePopupIfOpen(popup_id::CancelConfirmation);
    // Keeps the user from cancelling again while the question is open. CancelWithdrawn enables
    // both buttons again.
    sendAvailability({button::Cancel, button::TileCancel}, kDisabled);
    showCancelConfirmation();
}

void CNacApiShim::onCancelConfirmed() {
    // Without a popup to close there is no confirmation to act on, and the remediation goes on.
    if (!closePopup(popup_id::CancelConfirmation)) {
        return;
    }
    XmlUINotice notice = newNotice(NoticeType::Update);
    setButton(notice, button::Details, kShown, kDisabled);
    resetRemediationButtons(notice);
    sendXmlNotice(notice);
    sendRemediationWindow(WindowMode::Hide);
    // Sent last, when the buttons are already reset and the window is hidden.
    sendAction(NACACTION_CANCEL);
}

void CNacApiShim::onTryAgain() {
    sendAction(NACACTION_TRY_AGAIN);
    sendRemediationWindow(WindowMode::Hide);
    closePopupIfOpen(popup_id::CancelConfirmation);
    // When the rescan button is enabled by configuration, it stays usable for another try.
    if (!IsRescanButtonEnabled()) {
        sendAvailability({button::TryAgain}, kDisabled);
    }
}

void CNacApiShim::sendButtonReset() {
    XmlUINotice notice = newNotice(NoticeType::Update);
    resetRemediationButtons(notice);
    sendXmlNotice(notice);
}

void CNacApiShim::sendAction(NACACTION action) {
    // With no active requirement the action still goes out, carrying kNoStep as its step.
    sendActionToApi(action, m_postureList.activeId);
}

void CNacApiShim::sendAvailability(std::initializer_list<Button> buttons, Availability availability) {
    XmlUINotice notice = newNotice(NoticeType::Update);
    for (const Button& which : buttons) {
        // The attribute is the negative of the argument: kDisabled writes "true", kEnabled
        // "false". Label and visibility are not mentioned.
        notice.AddCtrl(ControlType::Button, which.id).SetAttribute(attr::Disabled, flagText(availability == kDisabled));
    }
    sendXmlNotice(notice);
}

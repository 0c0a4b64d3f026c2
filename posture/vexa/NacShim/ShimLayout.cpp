// The whole interface from nothing: every control of the tile and the remediation window with its first value.
// All other notices change these controls by id.
#include "NacShim.h"

#include "MiscUtils.h"

// Lays out the complete interface in one Setup notice and redoes it when the profile changes.
// resetUi gathers the tile, the summary, the active panel and the buttons, sends them, then sends
// the remediation window as hidden, and builds the statistics last. Many controls start hidden
// with placeholder values, so that later notices can address them by id. A profile change is
// worked through status by status: one kind refreshes a single button, another rebuilds
// everything, and other values are skipped.
int CNacApiShim::ProfileChangeNotification(const ProfileChangedMsg& change) {
    const CScopedLock lock(m_lock);
    for (const int32_t status : change.profileStatus) {
        if (ProfileChange{status} == ProfileChange::RescanButton) {
            XmlUINotice notice = newNotice(NoticeType::Update);
            setButton(notice, button::TryAgain, shownIf(IsRescanButtonEnabled()));
            sendXmlNotice(notice);
        } else if (ProfileChange{status} == ProfileChange::Interface) {
            // The refresh has to reach the host before the new controls do.
            sendRefreshUi();
            resetUi();
        }
    }
    return PLUGIN_SUCCESS;
}

void CNacApiShim::sendRefreshUi() {
    XmlUINotice notice = newNotice(NoticeType::RefreshUi);
    sendXmlNotice(notice);
}

void CNacApiShim::resetUi() {
    // In this notice the module follows the state.
    XmlUINotice controls(NoticeType::Setup, nullptr, nullptr);
    // The constructor was given no module, because newNotice would have handed it over ahead of
    // the state.
    controls.SetState(TrayState::Neutral);
    controls.SetModule(kModuleId);
    layOutTile(controls);
    layOutRemediationSummary(controls);
    // The titles of the requirement list are looked up here and kept, so texts that change in the
    // host take effect at the next resetUi.
    m_reqListColumns = {"", "", lookupHostString(HostText::NameColumn), lookupHostString(HostText::StatusColumn)};
    layOutActivePanel(controls);
    layOutRemediationButtons(controls);
    sendXmlNotice(controls);

    // A separate notice, sent after the controls that the window shows.
    XmlUINotice remediationWindow = newNotice(NoticeType::Popup);
    showRemediationWindow(remediationWindow, WindowMode::Hide, kWithCloseBox);
    sendXmlNotice(remediationWindow);

    buildStatistics();
}

void CNacApiShim::layOutTile(XmlUINotice& notice) {
    setTileLabel(notice);
    // The first status also opens the host's history of status lines.
    addMessageHistory(notice, ctrl::TileStatus, lookupHostString(HostText::InitialStatus), kShown);
    setTrayStateString(notice, lookupHostString(HostText::Unknown));
    const std::string detail = lookupHostString(HostText::InitialDetail);
    // The same text serves as label and tooltip.
    setTextCtrl(notice, ctrl::TileSecondStatus, detail, detail, kShown);

    layOutButton(notice, button::TileCancel, kHidden);
    // Uses the same condition as ProfileChangeNotification, so a rebuild and a single update agree
    // on whether the button shows.
    layOutButton(notice, button::TryAgain, shownIf(IsRescanButtonEnabled()));
    layOutButton(notice, button::Details, kHidden);
    layOutButton(notice, button::Help, kHidden);

    // A blank rather than a null, since a null value would add no control for later notices to
    // fill.
    setLabelCtrl(notice, ctrl::TilePercent, kBlank, kHidden);
    setProgressCtrl(notice, ctrl::TileProgress, 0, kFullProgress, kHidden);
    setLabel(notice, ctrl::TileGraceLabel, HostText::TimeRemaining, kHidden);
    setTimerCtrl(notice, ctrl::TileGraceTimer, "0", kHidden);
}

void CNacApiShim::layOutRemediationSummary(XmlUINotice& notice) {
    setLabel(notice, ctrl::RemDescription, HostText::RemediationDescription, kShown);
    setLabel(notice, ctrl::RemSummary, HostText::Summary, kShown);
    setLabel(notice, ctrl::RemUpdateDetails, HostText::UpdateDetails, kShown);

    setLabel(notice, ctrl::RemTimeAllowedLabel, HostText::TimeAllowed, kHidden);
    // A plain label, because the allowed time stands still; the remaining time below is a timer
    // that the host counts down.
    setLabelCtrl(notice, ctrl::RemTimeAllowed, "00:00:00", kHidden);
    setLabel(notice, ctrl::RemTimeRemainingLabel, HostText::TimeRemaining, kHidden);
    setTimerCtrl(notice, ctrl::RemTimeRemaining, "0", kHidden);
    setLabel(notice, ctrl::RemTimeWarning, HostText::TimeWarning, kHidden);
    setLabelCtrl(notice, ctrl::RemTimeWarningImage, kBlank, kHidden);

    setLabel(notice, ctrl::RemProgressLabel, HostText::Progress, kHidden);
    setProgressCtrl(notice, ctrl::RemProgress, 0, kFullProgress, kHidden);
    setLabelCtrl(notice, ctrl::RemPercent, "0%", kHidden);
    // The number is part of the text, so a host text of "outstanding" shows as "0 outstanding"
    // until a list arrives.
    setLabelCtrl(notice, ctrl::RemStatusText, "0 " + lookupHostString(HostText::RequiredOutstanding), kShown);
}

void CNacApiShim::layOutActivePanel(XmlUINotice& notice) {
    setLabel(notice, ctrl::ActiveTitle, HostText::ActiveTitle, kShown);
    setLabel(notice, ctrl::ActiveDescriptionTitle, HostText::ActiveDescriptionTitle, kShown);
    setLabel(notice, ctrl::ActiveDescriptionDetails, HostText::ActiveDescriptionDetails, kShown);
    setLabel(notice, ctrl::RemListDetails, HostText::ListDetails, kShown);
    // Name and description hold their places, visible but disabled, while no requirement is
    // active.
    setLabelCtrl(notice, ctrl::ActiveName, kBlank, kShown, kDisabled);
    setLabelCtrl(notice, ctrl::ActiveDescription, kBlank, kShown, kDisabled);
    setLabel(notice, ctrl::ActiveAction, HostText::Manual, kHidden);

    layOutButton(notice, button::OpenLink, kHidden);
    layOutButton(notice, button::Retry, kHidden);
    setLabel(notice, ctrl::RemGraceLabel, HostText::TimeRemaining, kHidden);
    setTimerCtrl(notice, ctrl::RemGraceTimer, "0", kHidden);
    layOutButton(notice, button::Skip, kHidden);
    layOutButton(notice, button::Start, kHidden);
}

void CNacApiShim::layOutRemediationButtons(XmlUINotice& notice) {
    layOutButton(notice, button::Hide, kHidden);
    // Other agents see the button from the start but cannot press it yet; the web agent has it
    // hidden.
    layOutButton(notice, button::Cancel, shownIf(!isWebAgent()), kDisabled);
    layOutButton(notice, button::Done, kHidden, kDisabled);
    layOutButton(notice, button::SkipAll, kHidden, kDisabled);
    // These four controls are created for the web agent alone, hidden and disabled.
    if (isWebAgent()) {
        for (const Button& which : {button::Quit, button::Rescan, button::SaveReport, button::Close}) {
            layOutButton(notice, which, kHidden, kDisabled);
        }
    }
}

void CNacApiShim::layOutButton(XmlUINotice& notice, const Button& which, Visibility visibility,
                               Availability availability) {
    // A button is bound even when it starts hidden. Showing it later through setButton therefore
    // needs no new binding, as with the TryAgain update after a profile change.
    bindEvent(setButton(notice, which, visibility, availability), ControlEvent::OnPress, which.event, kUngrouped);
}

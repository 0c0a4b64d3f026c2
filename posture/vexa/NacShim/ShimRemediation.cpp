// How a status message moves the remediation along: the active requirement, the time warning and the buttons.
#include "NacShim.h"

#include "MiscUtils.h"

namespace {

// Time warnings arrive as a step status but say nothing about a requirement's progress, so both
// callers need to tell them apart.
bool isTimeWarning(StepStatus status) {
    return status == StepStatus::TimeWarning || status == StepStatus::UrgentTimeWarning;
}

/// The one way forward that the user is offered.
enum class Offer { Done, SkipAll, Cancel, TryAgain, Nothing };

} // namespace

// Applies a status to the stored list first and then redraws from that list. The helpers below
// read m_postureList, so updateItem has to come before them.
void CNacApiShim::updateRemediation(XmlUINotice& notice, int stepNumber, StepStatus status) {
    if (isTimeWarning(status)) {
        return;
    }
    // A negative number means that no requirement is being worked on, so the window and the open
    // question have no subject any more.
    if (stepNumber < 0) {
        sendRemediationWindow(WindowMode::Hide);
        closePopupIfOpen(popup_id::Custom);
        return;
    }

    // Set before the lookup, so the step becomes active even if it is unknown or its status hasn't
    // changed.
    m_postureList.activeId = stepNumber;
    const RequirementItem* stored = m_postureList.findById(stepNumber);
    if (!stored || stored->statusKind == status) {
        return;
    }
    // A copy, because the stored item is reached through a const pointer; updateItem puts the
    // changed one back.
    RequirementItem item = *stored;
    item.statusKind = status;
    item.statusCode = requirementStatusText(status, item.isRequired(), item.isAutomatic(), item.statusText);
    m_postureList.updateItem(item);

    updateActiveRemItem(notice);
    updatePostureOutlinelistBox(notice, ctrl::RequirementList, m_postureList, kReplaceRows);
    updateRemStatusText(notice);
    if (item.isAutomatic()) {
        sendRemediationWindow(WindowMode::Show);
    }
    if (status == StepStatus::Skipped || status == StepStatus::Complete) {
        closePopupIfOpen(popup_id::Custom);
    }
}

void CNacApiShim::updateTimeRemainingWarning(XmlUINotice& notice, StepStatus status, const std::string& text) {
    // This also clears the warning: the next status of another kind, or a warning without text,
    // hides the label and its image.
    if (!isTimeWarning(status) || text.empty()) {
        setLabelCtrl(notice, ctrl::RemTimeWarning, kBlank, kHidden);
        setLabelCtrl(notice, ctrl::RemTimeWarningImage, kBlank, kHidden);
        return;
    }
    const char* color = status == StepStatus::UrgentTimeWarning ? kRed : kBlack;
    setLabelCtrl(notice, ctrl::RemTimeWarning, text, kShown, kEnabled, color);
    setLabelCtrl(notice, ctrl::RemTimeWarningImage, kBlank, kShown);
    attentionRemediationWindow();
}

void CNacApiShim::updateButtonStates(XmlUINotice& notice, int stepNumber, StepStatus status,
                                     RemediationStatus remStatus, bool cancellable, bool restartable) {
    const bool concludable = remStatus == RemediationStatus::Concludable;
    // The conditions are tried in order of priority. If the agent is concludable and waiting for
    // the user with no required item outstanding, SkipAll wins even when cancellable is true.
    Offer offer = Offer::Nothing;
    if (concludable && status == StepStatus::Complete && stepNumber == kNoStep) {
        offer = Offer::Done;
    } else if (concludable && status == StepStatus::WaitingForUser && !hasOutstandingRequired()) {
        offer = Offer::SkipAll;
    } else if (cancellable) {
        offer = Offer::Cancel;
    } else if (restartable) {
        offer = Offer::TryAgain;
    }

    setButton(notice, button::Done, shownIf(offer == Offer::Done));
    setButton(notice, button::TileCancel, shownIf(offer == Offer::Cancel));
    if (offer == Offer::Cancel) {
        setButton(notice, button::Cancel, kShown);
    } else if (offer == Offer::Nothing) {
        // With nothing to offer, the web agent hides the button, and other agents keep it visible
        // but disabled.
        setButton(notice, button::Cancel, shownIf(!isWebAgent()), kDisabled);
    } else {
        setButton(notice, button::Cancel, kHidden, enabledIf(!isWebAgent()));
    }
    // A profile that allows rescans has this button shown all the time.
    if (!IsRescanButtonEnabled()) {
        setButton(notice, button::TryAgain, shownIf(offer == Offer::TryAgain));
    }
    setButton(notice, button::SkipAll, shownIf(offer == Offer::SkipAll));

    if (offer == Offer::SkipAll || offer == Offer::Cancel) {
        setReportButtons(notice, {button::Rescan, button::SaveReport});
    } else if (offer == Offer::TryAgain) {
        setReportButtons(notice, {button::SaveReport, button::Quit});
    }
}

bool CNacApiShim::hasOutstandingRequired() const {
    return m_postureList.countRequiredOutstanding() > 0;
}

// These buttons are shown for the web agent alone; for others the call changes nothing.
void CNacApiShim::setReportButtons(XmlUINotice& notice, std::initializer_list<Button> buttons) {
    if (!isWebAgent()) {
        return;
    }
    for (const Button& which : buttons) {
        setButton(notice, which, kShown);
    }
}

void CNacApiShim::resetRemediationButtons(XmlUINotice& notice) {
    if (!isWebAgent()) {
        return;
    }
    for (const Button& which : {button::SaveReport, button::Rescan, button::SkipAll, button::Cancel}) {
        setButton(notice, which, kHidden, kDisabled);
    }
    setProgressCtrl(notice, ctrl::TileProgress, 0, kFullProgress, kHidden);
    // An empty list is passed in place of m_postureList, so the display is emptied while the
    // stored requirements stay as they are.
    updatePostureOutlinelistBox(notice, ctrl::RequirementList, RequirementList(), kUpdateRows);
}

// The tile and the tray: the agent's status messages, and what the plug-in shows there of its own accord.
#include "NacShim.h"

#include "wk_log.h"

#include <algorithm>

namespace {

HostText trayText(std::optional<TrayState> state, StepStatus status) {
    switch (state.value_or(TrayState::Neutral)) {
    case TrayState::Attention:
        return status == StepStatus::Advisory ? HostText::Advisory : HostText::ActionNeeded;
    case TrayState::NonCompliant:
        return HostText::NonCompliant;
    case TrayState::Transition:
        return HostText::Checking;
    case TrayState::Good:
        return HostText::Compliant;
    default:
        return HostText::Unknown;
    }
}

} // namespace

int CNacApiShim::StatusNotification(const StepStatusMsg& message) {
    const CScopedLock lock(m_lock);
    sendApiLogStatus(message);

    const StepStatus status{message.Status};
    const std::optional<TrayState> state = trayStateForStatus(status, Compliance{message.Compliant});
    if (!state) {
        WK_LOG_ERROR("StatusNotification invalid state");
    }

    const std::string& datum = message.Description1;
    if (status == StepStatus::PolicyServer) {
        addStatPolicyServerRow(datum);
    } else if (status == StepStatus::ModuleVersion) {
        addStatModuleVersionRow(datum);
    } else if (status == StepStatus::LastCheck) {
        addStatLastCheckRow(datum.empty() ? lookupHostString(HostText::NotAvailable) : datum);
    } else {
        XmlUINotice notice = newNotice(NoticeType::Update);
        if (state) {
            notice.SetState(*state);
        }
        addTrayStateString(notice, state, status);
        if (status == StepStatus::GracePeriod) {
            showGracePeriod(notice, datum);
        } else {
            showStatus(notice, message);
        }
        sendXmlNotice(notice);
    }
    return PLUGIN_SUCCESS;
}

std::optional<TrayState> CNacApiShim::trayStateForStatus(StepStatus status, Compliance compliant) {
    switch (status) {
    case StepStatus::Pending:
    case StepStatus::Idle:
        return TrayState::Neutral;
    case StepStatus::WaitingForUser:
    case StepStatus::GracePeriod:
    case StepStatus::Advisory:
        return TrayState::Attention;
    case StepStatus::Remediating:
    case StepStatus::Verifying:
    case StepStatus::Checking:
    case StepStatus::Working:
    case StepStatus::TimeWarning:
    case StepStatus::UrgentTimeWarning:
    case StepStatus::PolicyServer:
        return TrayState::Transition;
    case StepStatus::Complete:
        if (compliant == Compliance::Compliant) {
            return TrayState::Good;
        }
        return compliant == Compliance::NonCompliant ? TrayState::NonCompliant : TrayState::Neutral;
    case StepStatus::Error:
        return TrayState::Error;
    default:
        return std::nullopt;
    }
}

void CNacApiShim::addTrayStateString(XmlUINotice& notice, std::optional<TrayState> state, StepStatus status) {
    if (const std::string text = lookupHostString(trayText(state, status)); !text.empty()) {
        setTrayStateString(notice, text);
    }
}

void CNacApiShim::showStatus(XmlUINotice& notice, const StepStatusMsg& message) {
    const StepStatus status{message.Status};
    const Compliance compliant{message.Compliant};

    if (status == StepStatus::Error) {
        showVerdictButtons(notice, Compliance::NonCompliant);
    }
    setTextCtrl(notice, ctrl::TileStatus, message.Description1, message.Description1, kShown);
    addMessageHistory(notice, ctrl::MessageHistory, message.Description1 + ' ' + message.Description2, kShown);
    if (status == StepStatus::Complete) {
        showVerdictButtons(notice, compliant);
    }
    showProgress(notice, message);

    if (!m_bNotificationShown) {
        updateRemediation(notice, message.StepNumber, status);
        updateTimeRemainingWarning(notice, status, message.Description1);
        updateButtonStates(notice, message.StepNumber, status, RemediationStatus{message.RemStatus},
                           message.Cancellable != 0, message.Restartable != 0);
    }
    addStatComplianceRows(compliant, status, Phase{message.Phase});
}

void CNacApiShim::showProgress(XmlUINotice& notice, const StepStatusMsg& message) {
    m_progress = std::min(message.Progress, kFullProgress);
    const std::string percent = std::to_string(m_progress) + '%';
    const bool hasProgress = m_progress >= 0;
    const Visibility meters = shownIf(hasProgress);

    // The second status line and the meter share their place on the tile.
    setTextCtrl(notice, ctrl::TileSecondStatus, message.Description2, message.Description2, shownIf(!hasProgress));
    setProgressCtrl(notice, ctrl::TileProgress, m_progress, kFullProgress, meters);
    setLabelCtrl(notice, ctrl::TilePercent, percent, meters);
    if (!m_bNotificationShown) {
        setButton(notice, button::Details, shownIf(hasProgress && message.StepNumber >= 0), enabledIf(hasProgress));
    }
    setProgressCtrl(notice, ctrl::RemProgress, m_progress, kFullProgress, meters);
    setLabelCtrl(notice, ctrl::RemPercent, percent, meters);
    setLabel(notice, ctrl::RemProgressLabel, HostText::Progress, kHidden);
}

void CNacApiShim::showGracePeriod(XmlUINotice& notice, const std::string& seconds) {
    const bool runs = !seconds.empty();
    setLabelCtrl(notice, ctrl::TileGraceLabel, runs ? lookupHostString(HostText::TimeRemaining) : "", shownIf(runs));
    setTimerCtrl(notice, ctrl::TileGraceTimer, seconds, shownIf(runs));
}

void CNacApiShim::showVerdictButtons(XmlUINotice& notice, Compliance compliant) {
    if (compliant == Compliance::Compliant) {
        setReportButtons(notice, {button::Quit});
    } else if (compliant == Compliance::NonCompliant) {
        setReportButtons(notice, {button::SaveReport, button::Quit});
    }
}

void CNacApiShim::setTileLabel(XmlUINotice& notice) {
    const std::string heading = lookupHostString(HostText::ModuleName) + ':';
    setTextCtrl(notice, ctrl::TileLabel, heading, lookupHostString(HostText::ModuleTooltip), kShown);
}

void CNacApiShim::tileStatusNotification(const std::string& title, const std::string& text, StepStatus status,
                                         Compliance subStatus) {
    // In this notice the module follows the time stamp.
    XmlUINotice notice(NoticeType::Update, nullptr, nullptr);
    notice.SetModule(kModuleId);
    if (const std::optional<TrayState> state = trayStateForStatus(status, subStatus)) {
        notice.SetState(*state);
    } else {
        WK_LOG_INFO("Tile Status Notification invalid state");
    }
    setTileLabel(notice);
    addMessageHistory(notice, ctrl::TileStatus, title, kShown);
    setTextCtrl(notice, ctrl::TileSecondStatus, text, text, kShown);
    setButton(notice, button::TileCancel, kHidden);
    setButton(notice, button::Details, kHidden);
    setLabelCtrl(notice, ctrl::TilePercent, kBlank, kHidden);
    showGracePeriod(notice, "");
    setProgressCtrl(notice, ctrl::TileProgress, 0, kFullProgress, kHidden);
    showVerdictButtons(notice, subStatus);
    sendXmlNotice(notice);
}

void CNacApiShim::showFailureTile() {
    const std::string title = lookupHostString(HostText::FailureTitle);
    const std::string text = lookupHostString(HostText::FailureText);
    tileStatusNotification(title, text, StepStatus::Error, Compliance::NonCompliant);
}

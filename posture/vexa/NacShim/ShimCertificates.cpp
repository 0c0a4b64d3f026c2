// The two dialogs about a server certificate that is not trusted, and the user's decisions.
#include "NacShim.h"

#include "UITranslator.h"
#include "wk_log.h"

namespace {

// Shows the blocked or the warning dialog for a certificate request and later turns the user's
// choice into a reply to the agent. CertDlgNotification picks the dialog by the request's style
// while it holds the lock, and the builders replace an open popup of the same id. The answer
// functions run from the event handling, and they send a reply only when closePopup returns true
// for their dialog.
std::string join(const std::vector<std::string>& texts, char separator) {
    std::string joined;
    for (const std::string& text : texts) {
        if (&text != texts.data()) {
            joined += separator;
        }
        joined += text;
    }
    return joined;
}

void setIdentity(XmlUINotice& notice, const char* id, const char* type, const std::string& server) {
    notice.Root().SetAttribute(attr::Id, id).SetAttribute(attr::Type, type).SetAttribute(attr::Server, server);
}

} // namespace

int CNacApiShim::CertDlgNotification(const CertRequestMsg& request) {
    const CScopedLock lock(m_lock);
    switch (request.Style) {
    case NACCERTDLG_BLOCKED:
        buildCertBlockedPopup(request.ServerName);
        return PLUGIN_SUCCESS;
    case NACCERTDLG_WARNING:
        // The web agent gets the problems separated by spaces, the others get one per line: "a"
        // and "b" become "a b" or two lines.
        buildCertWarningPopup(request.ServerName, join(request.CertProblems, isWebAgent() ? ' ' : '\n'),
                              request.AllowCertImport != 0);
        return PLUGIN_SUCCESS;
    // An unknown style opens no dialog, so no answer will follow; the caller learns of it from the
    // return value.
    default:
        WK_LOG_ERROR("Invalid type given for cert dialog %d", request.Style);
        return kBadData;
    }
}

void CNacApiShim::buildCertWarningPopup(const std::string& server, const std::string& certErrors, bool allowImport) {
    const char* const id = popup_id::CertWarning;
    // Both dialogs would share one id, so the old one has to go before the new one opens.
    closePopupIfOpen(id);

    UITranslator translator;
    XmlUINotice notice = newNotice(NoticeType::Popup);
    XmlNode& popup = notice.Root();
    setIdentity(notice, id, popup_type::CertWarning, server);
    popup.SetAttribute(attr::CertErrors, certErrors).SetAttribute(attr::AllowImport, flagText(allowImport));
    notice.AddCtrl(ControlType::Checkbox, ctrl::CertWarningImport)
        .SetAttribute(attr::Label, translator.translate(english::CertAlwaysTrust))
        .SetAttribute(attr::Checked, kFalse);
    // This button names the checkbox, so that the host sends its state with the event.
    addPopupButton(notice, popup, ctrl::CertWarningConnect, translator.translate(english::ConnectAnyway),
                   UiEventCode::CertConnect, id, ctrl::CertWarningImport);
    // Names no checkbox, because cancelling ignores its state.
    addPopupButton(notice, popup, ctrl::CertWarningCancel, translator.translate(english::CancelConnection),
                   UiEventCode::CertCancel, id);
    // Raises the same event as the cancel button, so closing the window also gives the agent its
    // answer.
    addCloseBox(notice, ctrl::CertWarningCloseBox, UiEventCode::CertCancel, id);
    openPopup(notice, id);
}

void CNacApiShim::buildCertBlockedPopup(const std::string& server) {
    const char* const id = popup_id::CertBlocked;
    closePopupIfOpen(id);

    UITranslator translator;
    XmlUINotice notice = newNotice(NoticeType::Popup);
    XmlNode& popup = notice.Root();
    setIdentity(notice, id, popup_type::CertBlocked, server);
    addPopupButton(notice, popup, ctrl::CertBlockedChangeSettings, translator.translate(english::ChangeSettings),
                   UiEventCode::CertChangeSettings, id);
    addPopupButton(notice, popup, ctrl::CertBlockedCancel, translator.translate(english::KeepMeSafe),
                   UiEventCode::CertKeepBlocked, id);
    // Closing the window counts as staying blocked, the same as the button above.
    addCloseBox(notice, ctrl::CertBlockedCloseBox, UiEventCode::CertKeepBlocked, id);
    openPopup(notice, id);
}

void CNacApiShim::answerCertWarning(UiEventCode code, const XmlUIEvent& event) {
    if (!closePopup(popup_id::CertWarning)) {
        return;
    }
    const bool connect = code == UiEventCode::CertConnect;
    // The checkbox counts only together with connecting. Ticked and then cancelled gives
    // `importCert` false, and the box is not even read.
    const bool importCert = connect && event.GetCtrl(ctrl::CertWarningImport).GetAttribute(attr::Checked) == kTrue;
    sendCertReplyToApi(NACCERTDLG_WARNING, connect, importCert, /*unblock=*/false);
}

void CNacApiShim::answerCertBlocked(UiEventCode code) {
    if (!closePopup(popup_id::CertBlocked)) {
        return;
    }
    const bool unblock = code == UiEventCode::CertChangeSettings;
    // This dialog offers no way to connect directly, so `connect` is false for both buttons and
    // `unblock` alone carries the choice.
    sendCertReplyToApi(NACCERTDLG_BLOCKED, /*connect=*/false, /*importCert=*/false, unblock);
    // The reply has already gone out when the preferences are asked for.
    if (unblock) {
        tellApplication(window::ShowPreferences);
    }
}

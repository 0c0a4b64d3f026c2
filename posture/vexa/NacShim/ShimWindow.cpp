// Shows and hides the remediation window, and puts the agent's notifications into it.
#include "NacShim.h"

#include "wk_log.h"
#include "wk_process.h"

void CNacApiShim::showRemediationWindow(XmlUINotice& notice, WindowMode mode, CloseBox closeBox) {
    XmlNode& popup = notice.Root();
    popup.SetAttribute(attr::Id, popup_id::RemediationWindow).SetAttribute(attr::Type, popup_type::Remediation);
    if (closeBox == kWithCloseBox) {
        addCloseBox(notice, ctrl::RemCloseBox, UiEventCode::CloseWindow, popup_id::RemediationWindow);
    }
    switch (mode) {
    case WindowMode::Hide:
        popup.SetAttribute(window::Show, kFalse);
        break;
    case WindowMode::Show:
        popup.SetAttribute(window::Show, kTrue);
        if (m_bAccessibility) {
            popup.SetAttribute(window::Accessibility, kTrue);
        }
        break;
    case WindowMode::Minimize:
        popup.SetAttribute(window::Minimize, kTrue);
        break;
    case WindowMode::Attention:
        popup.SetAttribute(window::Attention, kTrue);
        break;
    }
    m_windowMode = mode;
}

void CNacApiShim::sendRemediationWindow(WindowMode mode) {
    XmlUINotice notice = newNotice(NoticeType::Popup);
    showRemediationWindow(notice, mode);
    sendXmlNotice(notice);
    if (mode == WindowMode::Hide || mode == WindowMode::Minimize) {
        showApplication();
    }
}

void CNacApiShim::showApplication() {
    if (m_bAccessibility) {
        tellApplication(window::Show);
    }
}

void CNacApiShim::tellApplication(const char* verb) {
    XmlUINotice notice = newNotice(NoticeType::Update);
    notice.AddElement(layout::Application).SetAttribute(verb, kTrue);
    sendXmlNotice(notice);
}

int CNacApiShim::SetNotificationData(const NotificationDataMsg& data) {
    const CScopedLock lock(m_lock);
    XmlUINotice notice = newNotice(NoticeType::Update);
    if (data.m_strButtonLink.empty()) {
        setButtonCtrl(notice, button::OpenLink.id, "", kHidden);
    } else {
        const bool hasCaption = !data.m_strButtonText.empty();
        m_notificationData.buttonText = hasCaption ? data.m_strButtonText : lookupHostString(button::OpenLink.label);
        m_notificationData.buttonLink = data.m_strButtonLink;
        m_linkUrl = data.m_strButtonLink;
        m_bLinkUntrusted = !data.m_bServertrusted;
        setButtonCtrl(notice, button::OpenLink.id, m_notificationData.buttonText, kShown);
    }
    m_notificationData.title = data.m_strTitle;
    m_notificationData.description = data.m_strDescription;
    m_notificationData.descriptionDetails = data.m_strDescriptionDetails;
    m_bServerTrusted = data.m_bServertrusted;

    setLabelCtrl(notice, ctrl::ActiveTitle, data.m_strTitle, kShown);
    setLabelCtrl(notice, ctrl::ActiveDescriptionTitle, data.m_strDescription, kShown);
    setLabelCtrl(notice, ctrl::ActiveDescription, data.m_strDescriptionDetails, kShown);
    setButton(notice, button::Cancel, kShown);
    setButton(notice, button::Details, kShown);
    for (const Button& which : {button::Retry, button::Start, button::TileCancel, button::Hide, button::Skip}) {
        setButton(notice, which, kHidden);
    }
    setLabelCtrl(notice, ctrl::RemTimeWarning, "", kHidden);
    setLabelCtrl(notice, ctrl::RemTimeWarningImage, "", kHidden);

    m_bNotificationShown = true;
    sendXmlNotice(notice);
    return PLUGIN_SUCCESS;
}

int CNacApiShim::ShowNotificationWindow(const std::string& payload) {
    const CScopedLock lock(m_lock);
    if (!payload.empty()) {
        sendRemediationWindow(WindowMode::Show);
        return PLUGIN_SUCCESS;
    }
    m_notificationData = {};
    m_bServerTrusted = false;
    m_bNotificationShown = false;

    XmlUINotice notice = newNotice(NoticeType::Update);
    setButton(notice, button::Details, kHidden);
    setButton(notice, button::TileCancel, kHidden);
    sendXmlNotice(notice);
    sendRemediationWindow(WindowMode::Hide);
    return PLUGIN_SUCCESS;
}

int CNacApiShim::openNotificationLink(const WkLogSite& site) {
    // A link outlasts the notification that brought it, and a later one cannot vouch for it.
    if (!m_bServerTrusted || m_bLinkUntrusted) {
        PopupNotification({.Style = static_cast<int32_t>(PopupStyle::SecondError),
                           .StepNumber = kNoStep,
                           .Text = lookupHostString(HostText::UntrustedLink)});
        return kLinkNotOpened;
    }
    if (const int result = wk_launch_default_browser(m_linkUrl.c_str(), m_linkUrl.size()); result < 0) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Failed to launch link in browser. Error code returned = %d.", result);
        return kLinkNotOpened;
    }
    XmlUINotice notice = newNotice(NoticeType::Update);
    notice.AddCtrl(ControlType::Button, button::Retry.id)
        .SetAttribute(attr::Hidden, kFalse)
        .SetAttribute(attr::Disabled, kFalse);
    sendXmlNotice(notice);
    return PLUGIN_SUCCESS;
}

// The agent's popups and the plug-in's own: opening them, closing them, and passing on the user's answers.
#include "NacShim.h"

#include "wk_log.h"

#include <algorithm>

/// A popup whose controls stand for the answers that the agent offers, in order.
struct AnsweredPopup {
    // One answer slot. The event code is both the key of the remembered reply in m_popupReplies
    // and the event to which the button is bound.
    struct Answer {
        UiEventCode event;
        /// Null where the host's own dialog has the button.
        const char* buttonId;
    };

    // The id serves three purposes: the Id attribute that the host sees, the key in m_openPopups
    // and the group of the bindings in m_actionMap. Closing and rebinding depend on the three
    // being the same string.
    const char* id;
    std::span<const Answer> answers;
};

namespace {

// The order matters. offerAnswers pairs the agent's reply i with entry i, and buildPopup takes the
// length, 3, as the limit on what a question may offer.
constexpr AnsweredPopup::Answer kCustomAnswers[] = {{UiEventCode::FirstAnswer, ctrl::FirstAnswer},
                                                    {UiEventCode::SecondAnswer, ctrl::SecondAnswer},
                                                    {UiEventCode::ThirdAnswer, ctrl::ThirdAnswer}};
// Accepting comes first, so the agent's first reply is the one sent when the user accepts, and its
// second when the user declines.
constexpr AnsweredPopup::Answer kUsagePolicyAnswers[] = {{UiEventCode::UsagePolicyAccepted, ctrl::UsagePolicyAccept},
                                                         {UiEventCode::UsagePolicyDeclined, ctrl::UsagePolicyDecline}};
// Both ids are null, so offerAnswers remembers the replies without adding buttons, and
// buildSaveAsPopup binds the dialog's own OK and Cancel instead.
constexpr AnsweredPopup::Answer kSaveAsAnswers[] = {{UiEventCode::SaveAsOk, nullptr},
                                                    {UiEventCode::SaveAsCancel, nullptr}};

constexpr AnsweredPopup kCustom{popup_id::Custom, kCustomAnswers};
constexpr AnsweredPopup kUsagePolicy{popup_id::UsagePolicy, kUsagePolicyAnswers};
constexpr AnsweredPopup kSaveAs{popup_id::SaveAs, kSaveAsAnswers};

/// The answers for which the agent sent both a value and a label.
std::vector<PopupReply> repliesOf(const PopupMsg& popup) {
    // The cast makes a negative count visible, and max turns it into 0; converted straight to
    // size_t it would become a huge number.
    const size_t claimed = std::max(static_cast<int32_t>(popup.ButtonCount), 0);
    // The smallest of the three sizes wins, so the loop can't read past either vector. With a
    // count of 3, three values and two labels, two replies result and the third value is dropped.
    std::vector<PopupReply> replies(std::min({claimed, popup.ButtonValues.size(), popup.ButtonLabels.size()}));
    for (size_t i = 0; i < replies.size(); ++i) {
        replies[i] = {popup.ButtonValues[i], popup.ButtonLabels[i]};
    }
    return replies;
}

/// A popup that has no id of its own goes by its style.
std::string idOf(PopupStyle style) {
    // The number is the text of the enum's value, and m_openPopups then holds it next to the named
    // ids.
    return std::to_string(static_cast<int32_t>(style));
}

// PopupNotification has already set the Id to the style number. Popups with a name of their own
// set it again here, so that the notice carries the id under which their buttons are grouped.
void setIdentity(XmlUINotice& notice, XmlText id, const char* type) {
    notice.Root().SetAttribute(attr::Id, id).SetAttribute(attr::Type, type);
}

// Leaves the Id alone, so error and information popups keep the style number that the caller gave
// them.
void setMessageType(XmlUINotice& notice, const char* type, const char* level) {
    notice.Root().SetAttribute(attr::Type, type).SetAttribute(attr::Severity, level);
}

/// Adds a row with the question, and returns a second row for the buttons.
XmlNode addQuestion(XmlUINotice& notice, const char* labelId, const std::string& text) {
    // One Layout holds both rows. The caller must put its buttons in the returned row, or they
    // won't appear below the question.
    XmlNode rows = notice.AddElement(layout::Layout);
    XmlNode question = rows.AddChild(layout::Row);
    notice.AddCtrl(ControlType::Label, labelId, question).SetAttribute(attr::Value, text);
    return rows.AddChild(layout::Row);
}

} // namespace

// Logs the popup, builds the notice in steps and sends it last. The helpers it calls to build the
// popup take no lock themselves and rely on the one held here while they change m_openPopups,
// m_actionMap and m_popupReplies.
int CNacApiShim::PopupNotification(const PopupMsg& popup) {
    const CScopedLock lock(m_lock);
    const PopupReplies replies = repliesOf(popup);
    // Logged before the style and the replies are checked, so a popup that ends in kBadData still
    // leaves a record with the host.
    sendApiLogPopup(popup.Style, popup.StepNumber, static_cast<int32_t>(popup.ButtonCount), popup.Text, replies);

    XmlUINotice notice = newNotice(NoticeType::Popup);
    // A starting value for styles without a name of their own; setIdentity replaces it for the
    // others.
    notice.Root().SetAttribute(attr::Id, idOf(PopupStyle{popup.Style}));
    addPopupTitle(notice);
    addWithValue(notice.Root(), layout::Text, popup.Text);
    // The result is the key under which the popup will count as open, or nothing if the data is
    // unusable. In the second case the half-built notice is dropped and nothing is marked open.
    const std::optional<std::string> key = buildPopup(__func__, notice, popup, replies);
    if (!key) {
        return kBadData;
    }
    openPopup(notice, *key);
    return kPopupShown;
}

// Fills in what is particular to the style and returns the key for openPopup. The site is the
// caller's, so errors are logged as coming from PopupNotification.
std::optional<std::string> CNacApiShim::buildPopup(const WkLogSite& site, XmlUINotice& notice, const PopupMsg& popup,
                                                   const PopupReplies& replies) {
    const PopupStyle style{popup.Style};
    switch (style) {
    case PopupStyle::Question:
    case PopupStyle::SecondQuestion:
    case PopupStyle::ThirdQuestion:
        // Between one and three replies are accepted. The check comes before the old question is
        // closed, so a malformed message leaves a question that is already on screen, and its
        // answers, untouched.
        if (replies.empty() || replies.size() > kCustom.answers.size()) {
            WK_LOG_AT(site, WK_LEVEL_ERROR, "Invalid Custom Popup Data received %i", static_cast<int>(replies.size()));
            return std::nullopt;
        }
        // Closing must come before building: closePopup removes the whole binding group, which
        // would take the new buttons' bindings with it if it ran afterwards.
        closePopupIfOpen(kCustom.id);
        // Needed even after the close, because closePopup removes bindings but keeps the
        // remembered replies. A question with two answers would otherwise still hold the third
        // reply of its predecessor.
        withdrawAnswers(kCustom);
        buildCustomPopup(notice, popup.Text, replies);
        return kCustom.id;
    case PopupStyle::AddedQuestion:
        // Unlike the questions above, this one neither closes nor withdraws what is there. Its
        // replies overwrite the remembered ones slot by slot, and it is entered as open under its
        // style number, which closeQuestion later translates.
        buildCustomPopup(notice, popup.Text, replies);
        return idOf(style);
    case PopupStyle::Error:
    case PopupStyle::SecondError:
    case PopupStyle::ThirdError:
        setMessageType(notice, popup_type::Message, severity::Error);
        return idOf(style);
    case PopupStyle::Information:
        setMessageType(notice, popup_type::Notification, severity::Info);
        return idOf(style);
    case PopupStyle::UsagePolicy:
        buildUsagePolicyPopup(notice, popup.Text, replies);
        return kUsagePolicy.id;
    case PopupStyle::SaveAs:
        buildSaveAsPopup(notice, popup.Text, replies);
        return kSaveAs.id;
    case PopupStyle::PathLaunch:
        buildPathLaunch(notice, popup.Text);
        return idOf(style);
    case PopupStyle::RemediationWindow:
        // The text acts as a switch here: exactly "1" shows the window, and everything else, the
        // empty text included, hides it.
        showRemediationWindow(notice, popup.Text == "1" ? WindowMode::Show : WindowMode::Hide);
        return idOf(style);
    case PopupStyle::CancelConfirmation:
        // A confirmation may already be open, for instance from showCancelConfirmation, which uses
        // the same id. It is disposed of first, before the new buttons are bound to the group.
        closePopupIfOpen(popup_id::CancelConfirmation);
        buildCancelConfirmation(notice, popup.Text);
        return popup_id::CancelConfirmation;
    }
    // Reached for values outside the cases above, since each of those returns. The empty result
    // makes PopupNotification answer kBadData.
    WK_LOG_AT(site, WK_LEVEL_ERROR, "Unknown popup type received %d", popup.Style);
    return std::nullopt;
}

void CNacApiShim::buildCustomPopup(XmlUINotice& notice, const std::string& text, const PopupReplies& replies) {
    setIdentity(notice, kCustom.id, popup_type::Custom);
    XmlNode buttons = addQuestion(notice, ctrl::QuestionText, text);
    offerAnswers(notice, buttons, kCustom, replies);
}

void CNacApiShim::buildUsagePolicyPopup(XmlUINotice& notice, const std::string& text, const PopupReplies& replies) {
    // Old replies and bindings go first, so that a message with fewer replies can't leave an
    // earlier policy's answer in force.
    withdrawAnswers(kUsagePolicy);
    setIdentity(notice, kUsagePolicy.id, popup_type::Aup);
    addWithValue(notice.Root(), layout::Hyperlink, text);
    offerAnswers(notice, notice.Root(), kUsagePolicy, replies);
}

void CNacApiShim::buildSaveAsPopup(XmlUINotice& notice, const std::string& text, const PopupReplies& replies) {
    withdrawAnswers(kSaveAs);
    setIdentity(notice, kSaveAs.id, popup_type::RemSaveAs);
    // Adds no button, as both answers have a null id; the call is made for the replies that
    // sendAnswer will look up.
    offerAnswers(notice, notice.Root(), kSaveAs, replies);
    // The root of the notice is wrapped as a control because the OK and Cancel events belong to
    // the dialog as a whole. They are bound whether or not the agent sent replies for them.
    const XmlUICtrl dialog(notice.Root());
    bindEvent(dialog, ControlEvent::OnOK, UiEventCode::SaveAsOk, kSaveAs.id);
    bindEvent(dialog, ControlEvent::OnCancel, UiEventCode::SaveAsCancel, kSaveAs.id);
    addWithValue(notice.Root(), layout::DefaultFileName, text);
}

void CNacApiShim::buildPathLaunch(XmlUINotice& notice, const std::string& text) {
    m_actionMap.RemoveGroup(popup_id::PathLaunch);
    setIdentity(notice, popup_id::PathLaunch, popup_type::RemPathLaunch);
    addWithValue(notice.Root(), layout::FileDistPath, text);
}

// Used both for the agent's request and for the plug-in's own. The buttons have fixed events and
// host labels, so no agent replies are stored for this popup.
void CNacApiShim::buildCancelConfirmation(XmlUINotice& notice, const std::string& text) {
    m_actionMap.RemoveGroup(popup_id::CancelConfirmation);
    setIdentity(notice, popup_id::CancelConfirmation, popup_type::Custom);
    const HostText question = isWebAgent() ? HostText::WebAgentCancelQuestion : HostText::CancelQuestion;
    // An empty text means that the agent supplied no wording, and the host's question for the kind
    // of agent in use takes its place.
    XmlNode buttons = addQuestion(notice, ctrl::CancelQuestionText, text.empty() ? lookupHostString(question) : text);
    for (const Button& which : {button::ConfirmCancel, button::WithdrawCancel}) {
        addPopupButton(notice, buttons, which.id, lookupHostString(which.label), which.event,
                       popup_id::CancelConfirmation);
    }
}

// The plug-in's own route to the confirmation. The empty text selects the host's question, and
// openPopup enters the popup so that CloseAllPopups and closePopup can find it.
void CNacApiShim::showCancelConfirmation() {
    XmlUINotice notice = newNotice(NoticeType::Popup);
    addPopupTitle(notice);
    buildCancelConfirmation(notice, "");
    openPopup(notice, popup_id::CancelConfirmation);
}

// Sends the notice directly instead of through openPopup, so the message isn't tracked and
// closePopup won't know of it on this account. It has the same id as the agent's information
// popup.
void CNacApiShim::showInfoNotification(const std::string& text) {
    if (text.empty()) {
        return;
    }
    XmlUINotice notice = newNotice(NoticeType::Popup);
    notice.Root().SetAttribute(attr::Id, idOf(PopupStyle::Information));
    setMessageType(notice, popup_type::Notification, severity::Info);
    if (m_bAccessibility) {
        notice.Root().SetAttribute(window::Accessibility, kTrue);
    }
    addWithValue(notice.Root(), layout::Title, lookupHostString(HostText::PopupTitle));
    addWithValue(notice.Root(), layout::Text, text);
    sendXmlNotice(notice);
}

void CNacApiShim::addPopupTitle(XmlUINotice& notice) {
    const HostText title = isWebAgent() ? HostText::WebAgentPopupTitle : HostText::PopupTitle;
    addWithValue(notice.Root(), layout::Title, lookupHostString(title));
}

// The group must be the id of the popup that holds the button, because closePopup removes the
// bindings by that id.
void CNacApiShim::addPopupButton(XmlUINotice& notice, XmlNode& parent, const char* id, const std::string& label,
                                 UiEventCode code, const char* group, XmlText relatedId) {
    XmlUICtrl control = notice.AddCtrl(ControlType::Button, id, parent);
    control.SetAttribute(attr::Label, label);
    bindEvent(control, ControlEvent::OnPress, code, group, relatedId);
}

void CNacApiShim::addCloseBox(XmlUINotice& notice, const char* id, UiEventCode code, const char* group) {
    bindEvent(notice.AddCtrl(ControlType::CloseButton, id), ControlEvent::OnClose, code, group);
}

void CNacApiShim::openPopup(XmlUINotice& notice, const std::string& key) {
    // In this order, because the host may answer before its callback returns.
    m_openPopups.insert(key);
    sendXmlNotice(notice);
}

// The erase doubles as the test for being open, so a second call for the same popup returns false
// and sends nothing. The answer methods rely on this to reply once. The id must not refer to an
// element of m_openPopups itself, as it is read again after the erase.
bool CNacApiShim::closePopup(const std::string& popupId) {
    if (m_openPopups.erase(popupId) == 0) {
        WK_LOG_WARN("No popup found of the given ID");
        return false;
    }
    m_actionMap.RemoveGroup(popupId.c_str());
    // The host is told to take the popup down by a notice with just its id and the dispose mark.
    XmlUINotice notice = newNotice(NoticeType::Popup);
    notice.Root().SetAttribute(attr::Id, popupId).SetAttribute(attr::Dispose, kTrue);
    sendXmlNotice(notice);
    return true;
}

// For callers to whom a closed popup is normal: the check avoids the warning that closePopup would
// log.
void CNacApiShim::closePopupIfOpen(const char* popupId) {
    if (m_openPopups.contains(popupId)) {
        closePopup(popupId);
    }
}

int CNacApiShim::CloseAllPopups() {
    const CScopedLock lock(m_lock);
    closeQuestion();
    for (const char* id : {popup_id::UsagePolicy, popup_id::CancelConfirmation, popup_id::SaveAs, popup_id::CertWarning,
                           popup_id::CertBlocked}) {
        // The result is ignored. Popups that aren't open merely cause a warning, and no answer
        // goes to the agent for those that are.
        closePopup(id);
    }
    return PLUGIN_SUCCESS;
}

// Pairs replies and slots by position and stops at the shorter list. Two replies to a question
// fill the first and second slot, and the third button isn't created.
void CNacApiShim::offerAnswers(XmlUINotice& notice, XmlNode& parent, const AnsweredPopup& popup,
                               const PopupReplies& replies) {
    for (size_t i = 0; i < std::min(replies.size(), popup.answers.size()); ++i) {
        const AnsweredPopup::Answer& answer = popup.answers[i];
        // Stored by event code, because the code is what comes back when the user presses the
        // button; sendAnswer turns it into the agent's value.
        m_popupReplies[answer.event] = replies[i];
        if (answer.buttonId) {
            addPopupButton(notice, parent, answer.buttonId, replies[i].label, answer.event, popup.id);
        }
    }
}

void CNacApiShim::withdrawAnswers(const AnsweredPopup& popup) {
    m_actionMap.RemoveGroup(popup.id);
    forgetReplies(popup);
}

void CNacApiShim::forgetReplies(const AnsweredPopup& popup) {
    for (const AnsweredPopup::Answer& answer : popup.answers) {
        m_popupReplies.erase(answer.event);
    }
}

// Translates the user's event into the agent's value and sends it for the active requirement. The
// value has to be read before forgetReplies, which erases the entry. All slots are forgotten, not
// just the chosen one, since the popup is answered.
void CNacApiShim::sendAnswer(const AnsweredPopup& popup, UiEventCode code, const std::string& text) {
    const int32_t buttonValue = m_popupReplies[code].buttonValue; // 0 for an answer that the agent did not offer.
    forgetReplies(popup);
    sendPopupReplyToApi(buttonValue, m_postureList.activeId, text.c_str());
}

// Returns whether a question was open under either key. If an added question is open, its style
// key is exchanged for the custom id, so that closePopup removes the right bindings and names the
// popup the host is showing. With both keys open, one close covers both.
bool CNacApiShim::closeQuestion() {
    // An added question is shown as the custom popup, with its buttons, but counts as open under its style.
    if (m_openPopups.erase(idOf(PopupStyle::AddedQuestion)) != 0) {
        m_openPopups.insert(kCustom.id);
    }
    return closePopup(kCustom.id);
}

// Closing first makes the answer count once: a second press finds nothing open and sends nothing.
void CNacApiShim::answerCustomPopup(UiEventCode code) {
    if (closeQuestion()) {
        sendAnswer(kCustom, code, "");
    }
}

// A policy that is no longer open gives neither a reply nor a statistics row, so repeated events
// aren't counted twice.
void CNacApiShim::answerUsagePolicy(UiEventCode code) {
    if (!closePopup(kUsagePolicy.id)) {
        return;
    }
    sendAnswer(kUsagePolicy, code, "");
    addStatAupRow(code == UiEventCode::UsagePolicyAccepted);
}

void CNacApiShim::answerSaveAs(UiEventCode code, XmlUIEvent& event) {
    if (!closePopup(kSaveAs.id)) {
        return;
    }
    if (code == UiEventCode::SaveAsCancel) {
        sendAnswer(kSaveAs, code, "");
        return;
    }
    // The chosen path arrives as the value of the event's root element and goes to the agent as
    // the reply text. Cancelling has no path, which is why it is handled before this.
    const std::string path = event.FindRootElement(root_name::Event).GetAttribute(attr::Value);
    if (!path.empty()) {
        sendAnswer(kSaveAs, code, path);
    }
}

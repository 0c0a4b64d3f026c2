// Requests to the agent. The host gets a record of each for its log, whether or not the request then goes out.
#include "NacShim.h"

namespace {

// Returned by the send methods when m_pApi is null, in place of the agent's own result.
constexpr int kNotSent = -1;

} // namespace

// The record is sent to the host before m_pApi is looked at, so an action requested without a
// connection to the agent appears in the log too. The other send methods keep the same order.
int CNacApiShim::sendActionToApi(NACACTION action, int step) {
    sendEventLogAction(action, step);
    return m_pApi ? m_pApi->SendAction(action, step) : kNotSent;
}

// The value is the agent's own number for the button, not the event code; sendAnswer has done the
// translation.
int CNacApiShim::sendPopupReplyToApi(int buttonValue, int step, const char* text) {
    sendEventLogPopupReply(buttonValue, step, text);
    return m_pApi ? m_pApi->SendPopupReply(buttonValue, step, text) : kNotSent;
}

int CNacApiShim::sendCertReplyToApi(NACCERTDLGTYPE type, bool connect, bool importCert, bool unblock) {
    sendEventLogCertReply(type, connect, importCert, unblock);
    return m_pApi ? m_pApi->SendCertReply(type, connect, importCert, unblock) : kNotSent;
}

int CNacApiShim::sendPreferenceActionToApi(const char* id, bool isChecked) {
    sendEventLogPreference(id, isChecked);
    return m_pApi ? m_pApi->SendPreferenceAction(id, isChecked) : kNotSent;
}

// Builds one record element whose attributes are the event name and the given fields. An action 3
// for step 2 becomes a record with event "action", id "3" and step "2". Calls without fields, as
// for start and stop, leave just the event.
void CNacApiShim::sendEventLog(const char* event, RecordFields fields) {
    XmlUINotice notice = newNotice(NoticeType::ApiLog, "eventlog");
    XmlNode record = notice.AddElement("sendaction").SetAttribute("event", event);
    for (const auto& [name, value] : fields) {
        record.SetAttribute(name, value);
    }
    sendXmlNotice(notice);
}

void CNacApiShim::sendEventLogStart() {
    sendEventLog("start");
}

void CNacApiShim::sendEventLogStop() {
    sendEventLog("stop");
}

void CNacApiShim::sendEventLogAction(NACACTION action, int step) {
    sendEventLog("action", {{"id", std::to_string(action)}, {"step", std::to_string(step)}});
}

void CNacApiShim::sendEventLogPopupReply(int buttonValue, int step, const char* text) {
    sendEventLog("popupreply", {{"id", std::to_string(buttonValue)}, {"step", std::to_string(step)}, {"str", text}});
}

// The three choices are written as digits, as is the preference's state, whereas the agent
// receives them as booleans.
void CNacApiShim::sendEventLogCertReply(NACCERTDLGTYPE type, bool connect, bool importCert, bool unblock) {
    sendEventLog("certreply", {{"type", std::to_string(type)},
                               {"connect", flagDigit(connect)},
                               {"import", flagDigit(importCert)},
                               {"unblock", flagDigit(unblock)}});
}

void CNacApiShim::sendEventLogPreference(const char* id, bool isChecked) {
    sendEventLog("preference", {{"id", id}, {"checked", flagDigit(isChecked)}});
}

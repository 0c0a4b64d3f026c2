// The echoes: what arrived from the agent or the user, repeated for the host's log.
#include "NacShim.h"

using std::to_string;

namespace {

// Turns a message or event into one notice of type ApiLog and hands it to sendXmlNotice at once.
// Lists become a header element with a count, followed by one element per entry in the order of
// the message. Codes are written as decimal numbers and most yes-or-no fields as 1 or 0. The
// functions read their arguments and change no state of the plug-in, so an echo can be sent before
// or after the real handling.
XmlUINotice newEcho() {
    return newNotice(NoticeType::ApiLog, "apilog");
}

} // namespace

// Codes such as the status and the phase go out as raw numbers, without the texts that the user
// sees for them.
void CNacApiShim::sendApiLogStatus(const StepStatusMsg& message) {
    XmlUINotice echo = newEcho();
    echo.AddElement("statusnotification")
        .SetAttribute("status", to_string(message.Status))
        .SetAttribute("compliant", to_string(message.Compliant))
        .SetAttribute("remStatus", to_string(message.RemStatus))
        .SetAttribute("phase", to_string(message.Phase))
        .SetAttribute("step", to_string(message.StepNumber))
        .SetAttribute("progress", to_string(message.Progress))
        // Readers of the log have never seen anything else in these three.
        .SetAttribute("attention", "0")
        .SetAttribute("cancelable", "0")
        .SetAttribute("restartable", "0")
        .SetAttribute("description1", message.Description1)
        .SetAttribute("description2", message.Description2);
    sendXmlNotice(echo);
}

// `prefix` names both the header and the rows, so one function serves several kinds of list: a
// prefix of "x" gives "xnotification" and "xitem".
void CNacApiShim::sendApiLogPostureList(const PostureListMsg& list, const std::string& prefix) {
    XmlUINotice echo = newEcho();
    echo.AddElement(prefix + "notification")
        .SetAttribute("timelimit", to_string(list.TimeLimit))
        .SetAttribute("nagoption", flagDigit(list.NagOption != 0))
        .SetAttribute("domaintag", list.DomainTag)
        .SetAttribute("itemcount", to_string(list.Items.size()));
    const std::string itemName = prefix + "item";
    for (const PostureItem& item : list.Items) {
        // In `enforce` and `status`, zero is the value that yields "1". An item with enforce 0,
        // manual 1 and status 0 is written as required="1", manual="0" and complete="1"; a nonzero
        // status of whatever kind gives complete="0".
        echo.AddElement(itemName)
            .SetAttribute("step", to_string(item.id))
            .SetAttribute("name", item.name)
            .SetAttribute("desc", item.description)
            .SetAttribute("required", flagDigit(item.enforce == 0))
            .SetAttribute("manual", flagDigit(item.manual == 0)) // Inverted, as readers of the log know it.
            .SetAttribute("complete", flagDigit(item.status == 0));
    }
    sendXmlNotice(echo);
}

void CNacApiShim::sendApiLogPopup(int style, int step, int buttonCount, const std::string& text,
                                  const PopupReplies& replies) {
    XmlUINotice echo = newEcho();
    // `buttonCount` is written as the caller passed it and is not derived from the number of
    // replies.
    echo.AddElement("popupnotification")
        .SetAttribute("style", to_string(style))
        .SetAttribute("step", to_string(step))
        .SetAttribute("buttonCount", to_string(buttonCount))
        .SetAttribute("text", text);
    for (const PopupReply& reply : replies) {
        // The value that stands for the button in a reply becomes the control's id, so the log
        // shows which label belongs to which answer.
        echo.AddCtrl(ControlType::Button, to_string(reply.buttonValue)).SetAttribute("text", reply.label);
    }
    sendXmlNotice(echo);
}

void CNacApiShim::sendApiLogAvAsList(const AvAsListMsg& list) {
    XmlUINotice echo = newEcho();
    // An empty list still produces this header, with an itemcount of "0" and no rows after it.
    echo.AddElement("avaslistnotification")
        .SetAttribute("opswatversion", list.opswat_sdk_version)
        .SetAttribute("itemcount", to_string(list.products.size()));
    for (const AvAsProduct& product : list.products) {
        echo.AddElement("avasitem")
            .SetAttribute("name", product.name)
            .SetAttribute("type", product.feature)
            .SetAttribute("ver", product.version)
            .SetAttribute("defver", product.def_version)
            .SetAttribute("defdate", product.def_date);
    }
    sendXmlNotice(echo);
}

void CNacApiShim::sendApiLogPreferences(const PreferenceListMsg& list) {
    XmlUINotice echo = newEcho();
    echo.AddElement("preferencesnotification").SetAttribute("count", to_string(list.PreferenceVector.size()));
    for (const PreferenceItem& item : list.PreferenceVector) {
        // The type stays a number, while the two flags are reduced to "1" or "0" whatever nonzero
        // value they hold.
        echo.AddElement("prefitem")
            .SetAttribute("type", to_string(item.Type))
            .SetAttribute("id", item.ID)
            .SetAttribute("text", item.Text)
            .SetAttribute("checked", flagDigit(item.Checked != 0))
            .SetAttribute("disabled", flagDigit(item.Disabled != 0));
    }
    sendXmlNotice(echo);
}

void CNacApiShim::sendApiLogCertDlg(const CertRequestMsg& request) {
    XmlUINotice echo = newEcho();
    echo.AddElement("certdlgnotification")
        .SetAttribute("style", to_string(request.Style))
        .SetAttribute("allowimport", flagDigit(request.AllowCertImport != 0))
        .SetAttribute("servername", request.ServerName);
    // Each problem gets an element of its own, whereas the warning dialog joins them into one
    // text.
    for (const std::string& problem : request.CertProblems) {
        echo.AddElement("certitem").SetAttribute("problem", problem);
    }
    sendXmlNotice(echo);
}

void CNacApiShim::sendApiLogIpc(IpcWrap::EVENT event) {
    XmlUINotice echo = newEcho();
    // Just the number of the event is logged. The enumeration converts to an integer by itself,
    // unlike UiEventCode below, which needs a cast.
    echo.AddElement("ipcnotification").SetAttribute("event", to_string(event));
    sendXmlNotice(echo);
}

// EventNotification calls this before it acts on the code, so a code that handleEvent then rejects
// is in the log too.
void CNacApiShim::sendApiLogEvent(UiEventCode code) {
    XmlUINotice echo = newEcho();
    echo.AddElement("eventnotification").SetAttribute("id", to_string(static_cast<int>(code)));
    sendXmlNotice(echo);
}

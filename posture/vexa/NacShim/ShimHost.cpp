// Notices to the host, texts from it, and the controls that are made of those texts.
#include "NacShim.h"

#include "HostBoundary.h"
#include "wk_log.h"

#include <cstring>

// Forms the border to the host: sends finished notices, fetches translated texts and builds
// labels, buttons and list boxes from them. A notice is dropped with a warning when there is no
// host callback, while a detached state is just logged and the notice still goes out. Buttons get
// their meaning from bindEvent, which files their handler in the map that EventNotification
// consults.
void CNacApiShim::sendXmlNotice(XmlUINotice& notice) {
    if (!m_pHostCB) {
        WK_LOG_WARN("NACAPI SHIM has NULL presentation pointer.");
        return;
    }
    if (!m_bAttached) {
        WK_LOG_WARN("CNacApiShim::sendXmlNotice INFO: Nac API is not attached.");
    }
    shieldHost(__func__, [&] { m_pHostCB->NoticeNotification(m_pluginId, notice.ToString().c_str()); });
}

std::string CNacApiShim::lookupHostString(HostText id) {
    size_t size = 0;
    const auto askHost = [&](char* buffer) -> int {
        ITranslator* translator = m_pTranslator;
        // A missing translator counts as a failure, which makes the looked-up text empty.
        return translator ? translator->GetString(static_cast<int>(id), buffer, &size) : PLUGIN_FAILURE;
    };
    return shieldHost(__func__, {}, [&]() -> std::string {
        // The first call passes no buffer and is expected to fail as too small, which is how the
        // needed size is learned. The second call fills the buffer.
        if (askHost(nullptr) != PLUGIN_BUFFER_TOO_SMALL || size == 0) {
            return {};
        }
        std::string text(size, '\0');
        if (askHost(text.data()) != PLUGIN_SUCCESS) {
            return {};
        }
        // Cuts the text at its terminator: a size of 6 that holds "Start" and a zero byte leaves 5
        // characters.
        text.resize(strnlen(text.data(), text.size()));
        return text;
    });
}

void CNacApiShim::setLabel(XmlUINotice& notice, const char* id, HostText text, Visibility visibility) {
    setLabelCtrl(notice, id, lookupHostString(text), visibility);
}

XmlUICtrl CNacApiShim::setButton(XmlUINotice& notice, const Button& which, Visibility visibility,
                                 Availability availability) {
    return setButtonCtrl(notice, which.id, lookupHostString(which.label), visibility, availability);
}

XmlUICtrl CNacApiShim::addListBox(XmlUINotice& notice, const char* id, std::span<const HostText> columns) {
    XmlUICtrl listBox = notice.AddCtrl(ControlType::ListBox, id);
    listBox.SetAttribute(layout::UpdateRows, kFalse).SetAttribute(layout::NumColumns, std::to_string(columns.size()));
    XmlNode head = listBox.AddChild(layout::ListHead);
    for (const HostText title : columns) {
        addWithLabel(head, layout::ListHeader, lookupHostString(title));
    }
    return listBox;
}

void CNacApiShim::bindEvent(XmlUICtrl control, ControlEvent event, UiEventCode code, const char* group,
                            XmlText relatedId) {
    // The handler returned here is the key; the same id comes back in the event and yields `code`.
    m_actionMap.Add(control.EnsureEventHandler(event, relatedId), static_cast<int>(code), group);
}

// The agent's preferences as checkboxes, and the user's changes to them.
#include "NacShim.h"

#include "wk_log.h"

namespace {

// Names the group in the action map to which the checkbox bindings belong, as the popup ids do for
// the popups.
constexpr char kPreferenceGroup[] = "tag_prefs";

} // namespace

int CNacApiShim::PreferencesNotification(const PreferenceListMsg& list) {
    const CScopedLock lock(m_lock);
    XmlUINotice notice = newNotice(NoticeType::Update);
    // Must exist before the loop, because constructPreferencesXml looks it up in the notice. An
    // empty list still sends it, without rows.
    notice.AddElement(layout::Preferences);
    for (const PreferenceItem& item : list.PreferenceVector) {
        constructPreferencesXml(notice, item);
    }
    sendXmlNotice(notice);
    return PLUGIN_SUCCESS;
}

// Appends one row to the Preferences element that the caller has added; without that element the
// item is logged and dropped.
void CNacApiShim::constructPreferencesXml(XmlUINotice& notice, const PreferenceItem& item) {
    XmlNode preferences = notice.Root().FirstChild(layout::Preferences);
    if (preferences.IsNull()) {
        WK_LOG_ERROR("Cannot construct preferences");
        return;
    }
    XmlNode row = preferences.AddChild(layout::Row);
    if (PreferenceType{item.Type} != PreferenceType::Checkbox) {
        WK_LOG_WARN("Unexpected preference type received: %d", item.Type);
        return;
    }
    XmlUICtrl checkbox = notice.AddCtrl(ControlType::Checkbox, item.ID, row);
    // The agent's flags are numbers, and everything other than 0 counts as set.
    checkbox.SetAttribute(attr::Label, item.Text)
        .SetAttribute(attr::Checked, flagText(item.Checked != 0))
        .SetAttribute(attr::Disabled, flagText(item.Disabled != 0));
    // The checkbox names itself, so that the host sends its new state with the event.
    bindEvent(checkbox, ControlEvent::OnPress, UiEventCode::Preference, kPreferenceGroup, item.ID);
}

// Forwards one request for each child of the event's root that has an id. A child without one is
// logged and skipped, and those after it are still sent.
void CNacApiShim::sendPreferenceAction(XmlUIEvent& event) {
    const XmlNode root = event.FindRootElement(root_name::Event);
    for (XmlNode control = root.FirstChild(); !control.IsNull(); control = control.NextSibling()) {
        const std::string id = control.GetAttribute(attr::Id);
        if (id.empty()) {
            WK_LOG_ERROR("Unexpected missing id for preference event");
            continue;
        }
        // Only the exact text of kTrue means checked; a missing or different attribute is sent as
        // unchecked.
        sendPreferenceActionToApi(id.c_str(), control.GetAttribute(attr::Checked) == kTrue);
    }
}

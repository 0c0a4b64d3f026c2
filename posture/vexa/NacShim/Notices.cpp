// The control setters and the plain elements of notices.
#include "Notices.h"

#include "Controls.h"

#include <chrono>

namespace {

void setState(XmlNode& control, Visibility visibility, Availability availability) {
    control.SetAttribute(attr::Hidden, flagText(visibility == kHidden))
        .SetAttribute(attr::Disabled, flagText(availability == kDisabled));
}

} // namespace

void setLabelCtrl(XmlUINotice& notice, XmlText id, XmlText value, Visibility visibility, Availability availability,
                  XmlText color) {
    setTextCtrl(notice, id, value, nullptr, visibility, availability, color);
}

void setTextCtrl(XmlUINotice& notice, XmlText id, XmlText value, XmlText tooltip, Visibility visibility,
                 Availability availability, XmlText color) {
    if (value.isNull() || color.isNull()) {
        return;
    }
    XmlUICtrl label = notice.AddCtrl(ControlType::Label, id);
    label.SetAttribute(attr::Value, value).SetAttribute(attr::Tooltip, tooltip).SetAttribute(attr::Color, color);
    setState(label, visibility, availability);
}

XmlUICtrl setButtonCtrl(XmlUINotice& notice, XmlText id, XmlText label, Visibility visibility,
                        Availability availability) {
    if (label.isNull()) {
        return {};
    }
    XmlUICtrl control = notice.AddCtrl(ControlType::Button, id);
    control.SetAttribute(attr::Label, label).SetAttribute(attr::Tooltip, label);
    setState(control, visibility, availability);
    return control;
}

void setTimerCtrl(XmlUINotice& notice, XmlText id, XmlText value, Visibility visibility, Availability availability) {
    if (!value.isNull()) {
        setState(notice.AddCtrl(ControlType::Timer, id).SetAttribute(attr::Value, value), visibility, availability);
    }
}

void setProgressCtrl(XmlUINotice& notice, XmlText id, int value, int upper, Visibility visibility) {
    notice.AddCtrl(ControlType::ProgressMeter, id)
        .SetAttribute(layout::ProgressValue, std::to_string(value))
        .SetAttribute(layout::ProgressUpper, std::to_string(upper))
        .SetAttribute(attr::Hidden, flagText(visibility == kHidden));
}

void setTrayStateString(XmlUINotice& notice, XmlText text) {
    if (!text.isNull()) {
        notice.AddCtrl(ControlType::TrayState, ctrl::TrayStateString).SetAttribute(attr::Value, text);
    }
}

void addMessageHistory(XmlUINotice& notice, XmlText id, const std::string& value, Visibility visibility,
                       Availability availability, XmlText color) {
    setTextCtrl(notice, id, value, value, visibility, availability, color);
    notice.AddElement(layout::Log).SetAttribute(window::MessageHistory, value);
}

XmlNode addWithId(XmlNode& parent, XmlText name, XmlText id) {
    return parent.AddChild(name).SetAttribute(attr::Id, id);
}

XmlNode addWithLabel(XmlNode& parent, XmlText name, XmlText label) {
    return parent.AddChild(name).SetAttribute(attr::Label, label);
}

XmlNode addWithValue(XmlNode& parent, XmlText name, XmlText value) {
    return parent.AddChild(name).SetAttribute(attr::Value, value);
}

void formatDuration(long seconds, std::string& out) {
    if (seconds < 0) {
        out.clear();
        return;
    }
    const std::chrono::hh_mm_ss time{std::chrono::seconds(seconds)};
    out = std::to_string(time.hours().count()) + ':' + std::to_string(time.minutes().count()) + ':' +
          std::to_string(time.seconds().count());
}

// Control types and event handler ids.
#include "XmlUICtrl.h"

// Adds a control type and event attributes to a node handle. The type is looked up from the
// element's name when the handle is made or assigned, so a later `SetName` does not change it. An
// event is an attribute named after it that holds the handler id; a companion attribute holds the
// related id.
XmlUICtrl::XmlUICtrl(const XmlNode& node) : XmlNode(node), m_controlType(keyOf(name(), ControlType::None)) {}

XmlUICtrl& XmlUICtrl::operator=(const XmlNode& node) {
    return *this = XmlUICtrl(node);
}

XmlNode& XmlUICtrl::SetId(XmlText id) {
    return SetAttribute(attr::Id, id);
}

std::string XmlUICtrl::GetEventHandler(ControlEvent event) const {
    return GetAttribute(nameOf(event));
}

std::string XmlUICtrl::EnsureEventHandler(ControlEvent event, XmlText relatedId) {
    if (IsNull()) {
        return {};
    }
    std::string handlerId = GetEventHandler(event);
    if (handlerId.empty()) {
        // Id "ok" gives "ok_OnPress"; without an id it is "_OnPress".
        handlerId = GetAttribute(attr::Id).append("_").append(nameOf(event));
    }
    SetAttribute(nameOf(event), handlerId);
    if (relatedId.isNull()) {
        // Drops what an earlier call may have set.
        RemoveAttribute(companionOf(event));
    } else {
        SetAttribute(companionOf(event), relatedId);
    }
    return handlerId;
}

bool XmlUICtrl::UpdateEventHandler(ControlEvent event, const std::string& handlerId) {
    if (GetEventHandler(event).empty()) {
        return false;
    }
    SetAttribute(nameOf(event), handlerId);
    return true;
}

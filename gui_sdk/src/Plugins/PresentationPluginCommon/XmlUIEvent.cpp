// Parsing of event documents.
#include "XmlUIEvent.h"

// Turns an event text into a handler id and a map from element id to control. `Parse` empties
// both, reads the root and lets `CollectControls` walk its subtree; `GetCtrl` then needs only the
// map. The handles in the map point into the tree, so they must go before the tree is replaced.
XmlUIEvent::XmlUIEvent(const char* text) {
    Parse(text);
}

bool XmlUIEvent::Parse(const char* text) {
    m_controls.clear();
    m_id.clear();
    if (!XmlDoc::Parse(text)) {
        return false;
    }
    const XmlNode root = FindRootElement(root_name::Event);
    m_id = root.GetAttribute(attr::Id);
    // Also catches a missing root, since a null handle has no attributes.
    if (m_id.empty()) {
        return false;
    }
    CollectControls(root);
    return true;
}

XmlUICtrl XmlUIEvent::GetCtrl(XmlText id) const {
    const auto entry = m_controls.find(id.view());
    return entry == m_controls.end() ? XmlUICtrl() : entry->second;
}

std::string XmlUIEvent::GetCtrlValue(const XmlUICtrl& control) {
    if (control.GetType() != ControlType::ComboBox) {
        return {};
    }
    if (std::string value = control.GetAttribute(attr::Value); !value.empty()) {
        return value;
    }
    XmlNode item = control.FirstChild(layout::ComboItem);
    // Without a selected item the loop ends on a null handle, whose label is empty.
    while (!item.IsNull() && item.GetAttribute(attr::Selected) != "true") {
        item = item.NextSibling(layout::ComboItem);
    }
    return item.GetAttribute(attr::Label);
}

std::string XmlUIEvent::GetSelectedRow(const XmlUICtrl& control) {
    return control.GetType() == ControlType::OutlineListBox ? control.GetAttribute(layout::SelectedRow) : "";
}

void XmlUIEvent::CollectControls(const XmlNode& top) {
    top.ForEachInSubtree([this](const XmlNode& node) {
        if (std::string id = node.GetAttribute(attr::Id); !id.empty()) {
            // A later element with the same id replaces the earlier one.
            m_controls[std::move(id)] = node;
        }
    });
}

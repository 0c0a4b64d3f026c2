// Building and parsing of notice documents.
#include "XmlUINotice.h"

#include <ctime>

namespace {

// Builds a notice or reads one back, with a map from id to control beside the tree. New elements
// and notice attributes go to `m_root`: the notice element, or the popup inside it once the
// constructor has built one. `AddCtrl` fills the map while building and `Parse` fills it from the
// tree; event handlers are then attached through it.
constexpr size_t kTimestampSize = 64;
constexpr char kMask[] = "****";

// Label stands here twice because two of its attributes are masked, so the search must not stop at
// the first match.
constexpr struct {
    std::string_view element;
    const char* attribute;
} kSensitiveTexts[] = {
    {nameOf(ControlType::Label), attr::Value},
    {nameOf(ControlType::Label), attr::Tooltip},
    {layout::Log, window::MessageHistory},
    {layout::Text, attr::Value},
};

} // namespace

// The base's `AddElement` is named outright, since this class's own appends to `m_root`, which is
// not set yet.
XmlUINotice::XmlUINotice(NoticeType type, XmlText tag, XmlText module)
    : m_root(XmlDoc::AddElement(root_name::Notice)), m_noticeType(type) {
    m_root.SetAttribute(attr::Module, module).SetAttribute(attr::Type, nameOf(type)).SetAttribute(attr::Tag, tag);
    // `m_root` moves only after module, type and tag are on the notice element; a popup's
    // timestamp goes on the popup.
    if (type == NoticeType::Popup) {
        m_root = AddElement(nameOf(ControlType::Popup));
    }
    SetTimestamp(nullptr);
}

XmlUINotice::XmlUINotice(const char* text) {
    Parse(text);
}

XmlNode XmlUINotice::AddElement(XmlText name) {
    return CreateChildElement(m_root, name);
}

bool XmlUINotice::Parse(const char* text) {
    // Comes before any clearing, so a null text leaves the notice as it was.
    if (!text) {
        return false;
    }
    m_controls.clear();
    m_root = XmlNode();
    if (!XmlDoc::Parse(text)) {
        return false;
    }
    m_root = FindRootElement(root_name::Notice);
    const std::string type = m_root.GetAttribute(attr::Type);
    m_noticeType = keyOf(type, m_noticeType);
    // The empty type needs its own test, because the lookup above falls back on the earlier type,
    // which may be a valid one.
    if (type.empty() || m_noticeType == NoticeType::None) {
        return false;
    }
    m_root.ForEachInSubtree([this](const XmlNode& node) {
        const XmlUICtrl control{node};
        const std::string id = control.GetAttribute(attr::Id);
        if (control.GetType() != ControlType::None && !id.empty()) {
            m_controls[keep(id)] = control;
        }
    });
    return true;
}

XmlUICtrl XmlUINotice::AddCtrl(ControlType type, XmlText id, XmlNode& parent) {
    if (id.isNull()) {
        return {};
    }
    // One search finds either the control or the place to insert it. An id already in use returns
    // its control, whatever type and parent were asked for.
    auto entry = m_controls.lower_bound(id.view());
    if (entry == m_controls.end() || entry->first != id.view()) {
        entry = m_controls.emplace_hint(entry, keep(id), CreateChildElement(parent, nameOf(type)));
        entry->second.SetId(id);
    }
    return entry->second;
}

bool XmlUINotice::SetState(TrayState state) {
    m_root.SetAttribute(attr::State, nameOf(state));
    return true;
}

bool XmlUINotice::SetModule(XmlText module) {
    m_root.SetAttribute(attr::Module, module);
    return true;
}

void XmlUINotice::SetTimestamp(XmlText text) {
    if (!text.isNull()) {
        m_root.SetAttribute(attr::Timestamp, text);
        return;
    }
    const std::time_t now = std::time(nullptr);
    if (std::tm local{}; localtime_r(&now, &local)) {
        char stamp[kTimestampSize];
        const size_t length = std::strftime(stamp, sizeof stamp, "%c", &local);
        // `strftime` returns 0 when the result does not fit, which makes the timestamp empty. If
        // the local time cannot be had, the attribute is left alone.
        m_root.SetAttribute(attr::Timestamp, std::string_view(stamp, length));
    }
}

std::string XmlUINotice::EnsureCtrlEventHandler(XmlText id, ControlEvent event, XmlText relatedId) {
    const auto entry = id.isNull() ? m_controls.end() : m_controls.find(id.view());
    return entry == m_controls.end() ? "" : entry->second.EnsureEventHandler(event, relatedId);
}

void XmlUINotice::MaskSensitive(const XmlNode& top) {
    // The handle is a copy, but writing through it changes the tree.
    top.ForEachInSubtree([](XmlNode node) {
        if (node.GetAttribute(attr::Sensitive) != "true") {
            // Leaves only this node; the walk still goes on to its children, each of which needs
            // its own mark.
            return;
        }
        const std::string name = node.GetName();
        for (const auto& [element, attribute] : kSensitiveTexts) {
            if (name == element) {
                node.SetAttribute(attribute, kMask);
            }
        }
    });
}

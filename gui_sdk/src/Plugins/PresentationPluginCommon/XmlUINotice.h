// What a plug-in sends to the host to change what the user sees.
#pragma once

#include "XmlDoc.h"
#include "XmlUICtrl.h"

#include <map>
#include <string>
#include <string_view>

/// Built once, printed with `ToString` and thrown away.
///
///     <pvguiNotice module="..." type="update" timestamp="Sat Dec 19 11:44:07 2026">
///         <label id="simple_status" value="Compliant"/>
///     </pvguiNotice>
class XmlUINotice final : public XmlDoc {
public:
    /// An empty notice, stamped with the local time. A null tag or module is left out.
    XmlUINotice(NoticeType type, XmlText tag, XmlText module);
    /// Parses the text.
    explicit XmlUINotice(const char* text);

    /// Appends a plain element to the root.
    XmlNode AddElement(XmlText name) override;

    /// False unless the text has a top-level "pvguiNotice" with a type. An unknown type keeps the one before.
    bool Parse(const char* text) override;

    NoticeType GetType() const { return m_noticeType; }

    /// The element that takes the controls and the attributes: "pvguiNotice", or in a popup notice that is being
    /// built its one child "popup".
    XmlNode& Root() { return m_root; }

    /// Appends a control with that id to the root or to `parent`. When the notice has one already it returns that
    /// one, whatever its type and place. A null id gives a null control.
    XmlUICtrl AddCtrl(ControlType type, XmlText id) { return AddCtrl(type, id, m_root); }
    XmlUICtrl AddCtrl(ControlType type, XmlText id, XmlNode& parent);
    XmlNode AddCtrlNode(ControlType type, XmlText id) { return AddCtrl(type, id); }
    XmlNode AddCtrlNode(ControlType type, XmlText id, XmlNode& parent) { return AddCtrl(type, id, parent); }

    // Attributes of the root. The results are always true.

    bool SetState(TrayState state);
    bool SetModule(XmlText module);
    /// Null stands for the local time, in the form of the process's locale.
    void SetTimestamp(XmlText text);

    /// `XmlUICtrl::EnsureEventHandler` on the control with that id; empty when there is none.
    std::string EnsureCtrlEventHandler(XmlText id, ControlEvent event, XmlText relatedId);

    static bool IsKnownCtrlType(const std::string& name) { return isControlTypeName(name); }

    /// Writes "****" over the texts of the labels, log entries and text elements in the subtree that are marked
    /// sensitive.
    static void MaskSensitive(const XmlNode& top);

private:
    /// A copy of the id that lives as long as the controls.
    std::string_view keep(XmlText id) { return {AllocString(id), id.view().size()}; }

    XmlNode m_root;
    std::map<std::string_view, XmlUICtrl> m_controls;
    NoticeType m_noticeType = NoticeType::None;
};

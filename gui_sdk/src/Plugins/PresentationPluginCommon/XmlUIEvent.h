// What the host sends when the user acts on a control.
#pragma once

#include "XmlDoc.h"
#include "XmlUICtrl.h"

#include <map>
#include <string>

/// The root carries the handler id of the control's event; inside it are the controls whose state may matter.
///
///     <pvguiEvent id="connect_btn_OnPress"><checkbox id="import" checked="true"/></pvguiEvent>
class XmlUIEvent final : public XmlDoc {
public:
    /// Parses the text. `GetId` tells whether it was an event.
    explicit XmlUIEvent(const char* text);

    /// False unless the text has a top-level "pvguiEvent" with an id.
    bool Parse(const char* text) override;

    /// The handler id; empty when the event is not valid.
    const std::string& GetId() const { return m_id; }

    /// The last element with that id, whatever its name, the root included. A null control when there is none.
    XmlUICtrl GetCtrl(XmlText id) const;

    /// A combo box's value, or else the label of its selected item. Empty for any other control.
    static std::string GetCtrlValue(const XmlUICtrl& control);
    /// Empty for any control but an outline list box.
    static std::string GetSelectedRow(const XmlUICtrl& control);

private:
    void CollectControls(const XmlNode& top);

    // Both are empty unless the event is valid.
    std::map<std::string, XmlUICtrl, std::less<>> m_controls;
    std::string m_id;
};

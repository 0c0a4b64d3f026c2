// An element that stands for a widget of the host.
#pragma once

#include "UIVocabulary.h"
#include "XmlNode.h"

#include <string>

/// A handle that knows its control type, and the attributes through which the host reports what the user did.
class XmlUICtrl : public XmlNode {
public:
    XmlUICtrl() = default;
    explicit XmlUICtrl(const XmlNode& node);
    XmlUICtrl& operator=(const XmlNode& node);

    /// What the element's name says; None for any other element and for a null control.
    ControlType GetType() const { return m_controlType; }

    XmlNode& SetId(XmlText id);

    /// The id that the host's event document will carry; empty when the control does not raise the event.
    std::string GetEventHandler(ControlEvent event) const;

    /// Makes the control raise the event, and returns the handler id: the one it had, or such as "<id>_OnPress".
    /// `relatedId` names another control that belongs to the event; null removes that name.
    std::string EnsureEventHandler(ControlEvent event, XmlText relatedId = nullptr);

    /// Replaces the handler id. False when the control has none for the event.
    bool UpdateEventHandler(ControlEvent event, const std::string& handlerId);

private:
    ControlType m_controlType = ControlType::None;
};

// What a host remembers of the plug-in's notices, each of which carries only what has changed.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

struct Control {
    /// The element's name: "button", "label", ...
    std::string kind;
    std::map<std::string, std::string> attributes;

    /// Empty for an attribute that was never set.
    std::string operator[](const std::string& name) const;
    bool is(const std::string& flag) const { return (*this)[flag] == "true"; }
};

/// The head of a list, the heading of a group, or an entry.
struct Row {
    std::string id;
    std::vector<std::string> cells;
};

struct Popup {
    Control window;
    std::string title;
    std::string text;
    /// The ids of its controls, in order.
    std::vector<std::string> contents;
};

class ScreenModel {
public:
    void apply(const std::string& notice);

    /// Flips a checkbox, which is the host's to do: the plug-in only hears of it.
    void toggle(const std::string& id);
    /// The event document for a press of the control; empty when the plug-in has not asked to hear of it.
    std::string pressEvent(const std::string& id) const;

    /// An empty one for an id that no notice has named.
    Control control(const std::string& id) const;
    std::vector<Row> list(const std::string& id) const;

    /// "Good", "Attention", "Error", ...
    const std::string& state() const { return m_state; }
    bool remediationShown() const { return m_remediationShown; }
    /// The oldest first.
    const std::vector<Popup>& popups() const { return m_popups; }
    const std::vector<std::string>& preferences() const { return m_preferences; }

private:
    using Element = tinyxml2::XMLElement;

    void applyPopup(const Element& element);
    /// Takes in the controls under `parent`, and adds their ids to `ids`.
    void applyControls(const Element& parent, std::vector<std::string>& ids);

    std::map<std::string, Control> m_controls;
    std::map<std::string, std::vector<Row>> m_lists;
    std::string m_state;
    bool m_remediationShown = false;
    std::vector<Popup> m_popups;
    std::vector<std::string> m_preferences;
};

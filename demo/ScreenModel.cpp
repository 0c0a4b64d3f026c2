// Reads notices and writes events.
#include "ScreenModel.h"

#include <algorithm>
#include <tinyxml2.h>

namespace {

using std::string;
using tinyxml2::XMLElement;

template <typename Value>
Value valueOrEmpty(const std::map<string, Value>& map, const string& key) {
    const auto found = map.find(key);
    return found == map.end() ? Value{} : found->second;
}

string attribute(const XMLElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

void update(Control& control, const XMLElement& element) {
    control.kind = element.Name();
    for (const auto* each = element.FirstAttribute(); each; each = each->Next()) {
        control.attributes[each->Name()] = each->Value();
    }
}

/// Whatever has children with labels is a row. One with the id of an earlier row takes its place.
void updateRows(std::vector<Row>& rows, const XMLElement& element) {
    Row row{.id = element.Name() + attribute(&element, "id"), .cells = {}};
    for (const auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->Attribute("label")) {
            row.cells.push_back(attribute(child, "label"));
        }
    }
    if (!row.cells.empty()) {
        const auto earlier = std::ranges::find(rows, row.id, &Row::id);
        (earlier == rows.end() ? rows.emplace_back() : *earlier) = row;
    }
    for (const auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        updateRows(rows, *child);
    }
}

} // namespace

string Control::operator[](const string& name) const {
    return valueOrEmpty(attributes, name);
}

Control ScreenModel::control(const string& id) const {
    return valueOrEmpty(m_controls, id);
}

std::vector<Row> ScreenModel::list(const string& id) const {
    return valueOrEmpty(m_lists, id);
}

void ScreenModel::apply(const string& notice) {
    tinyxml2::XMLDocument document;
    document.Parse(notice.c_str());
    const XMLElement* root = document.FirstChildElement("pvguiNotice");
    const string type = attribute(root, "type");
    if (type == "refresh_ui") {
        *this = {};
    } else if (type == "popup" && root->FirstChildElement("popup")) {
        applyPopup(*root->FirstChildElement("popup"));
    } else if (type == "setup" || type == "update") {
        if (root->Attribute("state")) {
            m_state = attribute(root, "state");
        }
        std::vector<string> ids;
        applyControls(*root, ids);
        if (const XMLElement* preferences = root->FirstChildElement("preferences")) {
            m_preferences.clear();
            applyControls(*preferences, m_preferences);
        }
    }
}

void ScreenModel::applyPopup(const XMLElement& element) {
    Popup popup;
    update(popup.window, element);
    if (popup.window["type"] == "remediation") {
        if (element.Attribute("show")) {
            m_remediationShown = popup.window.is("show");
        }
        return;
    }
    std::erase_if(m_popups, [&](const Popup& open) { return open.window["id"] == popup.window["id"]; });
    if (!popup.window.is("dispose")) {
        popup.title = attribute(element.FirstChildElement("title"), "value");
        popup.text = attribute(element.FirstChildElement("text"), "value");
        applyControls(element, popup.contents);
        m_popups.push_back(std::move(popup));
    }
}

void ScreenModel::applyControls(const XMLElement& parent, std::vector<string>& ids) {
    for (const auto* child = parent.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const string id = attribute(child, "id");
        if (id.empty()) {
            applyControls(*child, ids); // A layout or a row of one.
        } else if (child->Attribute("updaterows")) {
            if (!child->BoolAttribute("updaterows")) {
                m_lists.erase(id);
            }
            updateRows(m_lists[id], *child);
        } else {
            update(m_controls[id], *child);
            ids.push_back(id);
        }
    }
}

void ScreenModel::toggle(const string& id) {
    Control& checkbox = m_controls[id];
    checkbox.attributes["checked"] = checkbox.is("checked") ? "false" : "true";
}

string ScreenModel::pressEvent(const string& id) const {
    const Control pressed = control(id);
    if (pressed["OnPress"].empty()) {
        return "";
    }
    tinyxml2::XMLPrinter event;
    event.OpenElement("pvguiEvent");
    event.PushAttribute("id", pressed["OnPress"].c_str());
    // The plug-in names the control whose state it needs with the event.
    if (const Control related = control(pressed["OnPressID"]); !related.kind.empty()) {
        event.OpenElement(related.kind.c_str());
        event.PushAttribute("id", related["id"].c_str());
        event.PushAttribute("checked", related.is("checked"));
        event.CloseElement();
    }
    event.CloseElement();
    return event.CStr();
}

// Whole frames of the agent's protocol: what a test sends as the agent, and what it expects to receive.
// Where a field must not be mistaken for its neighbour, or is not meant to matter, its default is a number of its own.
#pragma once

#include "Wire.h"

#include <optional>

namespace e2e {

namespace wire = test::wire;

// Agent to plug-in

struct Status {
    int status = 2;
    int compliant = 0;
    int remStatus = 0;
    int phase = 0;
    int step = -1;
    int progress = -1;
    int cancellable = 0;
    int restartable = 0;
    std::string line1 = "One";
    std::string line2 = "Two";
};

// The order of the sum is the order on the wire. 71 and 72 fill places that no member of Status
// sets.
inline std::string status(const Status& s) {
    using wire::int32;
    return wire::frame(wire::kStepStatus, '\x48' + int32(s.status) + int32(s.compliant) + int32(s.remStatus) +
                                              int32(s.phase) + int32(s.step) + int32(s.progress) + int32(71) +
                                              int32(s.cancellable) + int32(s.restartable) + int32(72) +
                                              wire::text(s.line1) + wire::text(s.line2));
}

// By default a requirement is neither optional nor manual, and is not yet satisfied.
struct Requirement {
    int id = 0;
    std::string name = "Item";
    bool optional = false;
    bool manual = false;
    bool satisfied = false;
};

/// The description of each is "About " and its name.
inline std::string postureList(const std::vector<Requirement>& requirements, int timeLimit) {
    using wire::int32;
    std::vector<std::string> items;
    for (const Requirement& r : requirements) {
        // Each flag has a number of its own, so two swapped fields cannot look alike. The last one
        // is inverted: a default requirement sends 0, 0, 4, and one that is optional, manual and
        // satisfied sends 2, 3, 0.
        items.push_back('\x4b' + int32(r.id) + int32(r.optional ? 2 : 0) + int32(r.manual ? 3 : 0) +
                        int32(r.satisfied ? 0 : 4) + int32(73) + wire::text(r.name) + wire::text("About " + r.name) +
                        wire::text("unused") + int32(74));
    }
    // The time limit comes before the items and holds for the whole list, not for a single
    // requirement.
    return '\x53' + int32(timeLimit) + int32(75) + wire::text("corp") + wire::list(items);
}

// This and reportList share one payload and differ only in the kind of frame, so a change to
// postureList reaches both.
inline std::string remediationList(const std::vector<Requirement>& requirements, int timeLimit = 0) {
    return wire::frame(wire::kRemediationList, postureList(requirements, timeLimit));
}

inline std::string reportList(const std::vector<Requirement>& requirements, int timeLimit = 0) {
    return wire::frame(wire::kFullPostureList, postureList(requirements, timeLimit));
}

// Wraps each text before the list is made, since wire::list takes elements that are already
// encoded. No texts give a list without elements.
inline std::string textList(const std::vector<std::string>& texts) {
    std::vector<std::string> elements;
    for (const std::string& text : texts) {
        elements.push_back(wire::text(text));
    }
    return wire::list(elements);
}

/// Its step is 76. The number of buttons is that of the values, unless `buttonCount` says otherwise.
inline std::string popup(int style, const std::string& text, const std::vector<int32_t>& values = {},
                         const std::vector<std::string>& labels = {}, std::optional<uint32_t> buttonCount = {}) {
    // The count is written apart from the lists, so the two can be made to disagree: two values
    // with a buttonCount of 5 announce 5 buttons and still list 2. The labels are not checked
    // against either.
    return wire::frame(wire::kPopup, '\x49' + wire::int32(style) + wire::int32(76) + wire::uint32(77) +
                                         wire::uint32(buttonCount.value_or(values.size())) + wire::text(text) +
                                         wire::int32List(values) + textList(labels));
}

// The kind of frame says it all; there is no payload.
inline std::string closePopups() {
    return wire::frame(wire::kClosePopups);
}

/// From the server "policy.example".
inline std::string certRequest(int style, int allowImport = 0, const std::vector<std::string>& problems = {}) {
    // The problems come last, as a list that may be empty. The style is not checked, so a test can
    // also send one that the plug-in does not know.
    return wire::frame(wire::kCertRequest, '\x4a' + wire::int32(style) + wire::int32(allowImport) +
                                               wire::text("policy.example") + wire::text("unused") +
                                               textList(problems));
}

// All members have defaults, so a test names only what matters to it. Session::agentSends sets
// nothing but the id.
struct Preference {
    int type = 0;
    std::string id = "";
    std::string label = "";
    int checked = 0;
    int disabled = 0;
};

inline std::string preferenceList(const std::vector<Preference>& preferences) {
    std::vector<std::string> items;
    for (const Preference& p : preferences) {
        // Each item has a leading byte of its own, and the list gets another one below. Type, id,
        // label, checked and disabled must keep this order.
        items.push_back('\x50' + wire::int32(p.type) + wire::text(p.id) + wire::text(p.label) + wire::int32(p.checked) +
                        wire::int32(p.disabled));
    }
    return wire::frame(wire::kPreferenceList, '\x51' + wire::list(items));
}

// Only what varies between tests is a member; title, summary and details are fixed in
// notificationData.
struct Notification {
    std::string caption = "";
    std::string link = "";
    bool trusted = false;
};

inline std::string notificationData(const Notification& n) {
    return wire::frame(wire::kNotificationData, '\x5e' + wire::text("Title") + wire::text("Summary") +
                                                    wire::text("Details") + wire::text(n.caption) + wire::text(n.link) +
                                                    wire::flag(n.trusted));
}

// The payload goes out as it stands, without a leading byte, so the caller writes all of the
// content.
inline std::string notificationWindow(std::string_view payload) {
    return wire::frame(wire::kNotificationWindow, payload);
}

// An empty vector is sent as a list without numbers, not left out.
inline std::string profileChanged(const std::vector<int32_t>& changes) {
    return wire::frame(wire::kProfileChanged, '\x5b' + wire::int32List(changes));
}

// Plug-in to agent

inline std::string newConnection(std::string_view locale) {
    // The locale is written as given. The German certificate tests compare this frame with the
    // greeting of a start, there with "de-at".
    return wire::frame(wire::kNewConnection, '\x5c' + wire::text(locale));
}

inline std::string action(int number, int step) {
    // The number of the action comes before the step to which it belongs.
    return wire::frame(wire::kAction, '\x54' + wire::int32(number) + wire::int32(step));
}

inline std::string popupReply(int value, int step, std::string_view text = "") {
    // The text is written even when it is empty, so every reply has the same three fields.
    return wire::frame(wire::kPopupReply, '\x55' + wire::int32(value) + wire::int32(step) + wire::text(text));
}

inline std::string preferenceAction(std::string_view id, int checked) {
    // Session::hostSends compares received frames with this one byte for byte to find the end of a
    // turn. If the layout here were wrong, each such turn would run on until no frame came.
    return wire::frame(wire::kPreferenceAction, '\x57' + wire::text(id) + wire::int32(checked));
}

} // namespace e2e

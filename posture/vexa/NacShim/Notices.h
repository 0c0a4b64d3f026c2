// The pieces that notices are made of, so that every builder writes the same attributes in the same order.
// Nothing here sends, locks or keeps anything.
#pragma once

#include "XmlUINotice.h"

#include <cstdint>
#include <string>

/// The plug-in's identity, which every notice carries.
constexpr char kModuleId[] = "com.orvent.pontivo.presentation.nac";

/// An empty notice of this plug-in.
inline XmlUINotice newNotice(NoticeType type, XmlText tag = nullptr) {
    return {type, tag, kModuleId};
}

// Values

constexpr char kTrue[] = "true";
constexpr char kFalse[] = "false";
/// The value of a label that has nothing to say but keeps its place.
constexpr char kBlank[] = " ";
constexpr char kBlack[] = "black";
constexpr char kRed[] = "red";
/// The upper bound of every progress meter.
constexpr int kFullProgress = 100;

constexpr const char* flagText(bool flag) {
    return flag ? kTrue : kFalse;
}

/// A flag as the log notices write it.
constexpr const char* flagDigit(bool flag) {
    return flag ? "1" : "0";
}

enum Visibility { kShown, kHidden };
enum Availability { kEnabled, kDisabled };
/// Whether a list box keeps the rows that the notice does not mention.
enum RowUpdate { kReplaceRows, kUpdateRows };

constexpr Visibility shownIf(bool condition) {
    return condition ? kShown : kHidden;
}

constexpr Availability enabledIf(bool condition) {
    return condition ? kEnabled : kDisabled;
}

// The control setters. A second call with the same id rewrites the same element. A null id, value, label or colour
// adds nothing.

void setLabelCtrl(XmlUINotice& notice, XmlText id, XmlText value, Visibility visibility,
                  Availability availability = kEnabled, XmlText color = kBlack);
/// A label with a tooltip, which is left out when null.
void setTextCtrl(XmlUINotice& notice, XmlText id, XmlText value, XmlText tooltip, Visibility visibility,
                 Availability availability = kEnabled, XmlText color = kBlack);
/// The label is the tooltip too. Returns the button, or a null control.
XmlUICtrl setButtonCtrl(XmlUINotice& notice, XmlText id, XmlText label, Visibility visibility,
                        Availability availability = kEnabled);
/// `value` is the number of seconds that the host counts down.
void setTimerCtrl(XmlUINotice& notice, XmlText id, XmlText value, Visibility visibility,
                  Availability availability = kEnabled);
void setProgressCtrl(XmlUINotice& notice, XmlText id, int value, int upper, Visibility visibility);
void setTrayStateString(XmlUINotice& notice, XmlText text);

/// A label that shows `value`, and an entry for the host's history of status lines.
void addMessageHistory(XmlUINotice& notice, XmlText id, const std::string& value, Visibility visibility,
                       Availability availability = kEnabled, XmlText color = kBlack);

// Plain elements. Each is appended to `parent` and returned.

XmlNode addWithId(XmlNode& parent, XmlText name, XmlText id);
XmlNode addWithLabel(XmlNode& parent, XmlText name, XmlText label);
XmlNode addWithValue(XmlNode& parent, XmlText name, XmlText value);

/// Such as "1:2:5" for 3725 seconds; empty for a negative number.
void formatDuration(long seconds, std::string& out);

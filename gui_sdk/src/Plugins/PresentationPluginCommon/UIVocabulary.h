// The numbered part of the UI vocabulary: tray states, notice types, control types and control events, with the
// names that stand for them in documents.
#pragma once

#include "UIWords.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

enum class TrayState : int { Error, Attention, NonCompliant, Transition, Neutral, Trusted, Good, Paused };

enum class NoticeType : int {
    Setup,
    Popup,
    Update,
    Quit,
    ApiLog,
    RefreshUi,
    /// Has no name: the type of a notice whose text has not parsed.
    None,
    RefreshApprovalWizardUi,
};

enum class ControlType : int {
    Label,
    Button,
    AutoSizeButton,
    Checkbox,
    ComboBox,
    Popup,
    TextBox,
    PasswordBox,
    TextArea,
    RadioGroup,
    MenuItem,
    TrayState,
    ProgressMeter,
    CloseButton,
    OutlineListBox,
    ListBox,
    Timer,
    WebBrowser,
    /// Has the name of WebBrowser, and so reads back as that.
    SecondWebBrowser,
    /// Has no name: not a control.
    None,
};

enum class ControlEvent : int {
    OnPress,
    OnSelect,
    OnDoubleClick,
    OnPressEnter,
    OnOK,
    OnCancel,
    OnClose,
    OnError,
    OnBrowseEvent,
};

template <typename Key>
struct VocabularyRow {
    Key key;
    std::string_view name;
};

/// The table of each kind of key, in key order.
template <typename Key>
inline constexpr std::array<VocabularyRow<Key>, 0> kVocabulary{};

template <>
inline constexpr auto kVocabulary<TrayState> = std::to_array<VocabularyRow<TrayState>>({
    {TrayState::Error, "Error"},
    {TrayState::Attention, "Attention"},
    {TrayState::NonCompliant, "NonCompliant"},
    {TrayState::Transition, "Transition"},
    {TrayState::Neutral, "Neutral"},
    {TrayState::Trusted, "Trusted"},
    {TrayState::Good, "Good"},
    {TrayState::Paused, "Paused"},
});

template <>
inline constexpr auto kVocabulary<NoticeType> = std::to_array<VocabularyRow<NoticeType>>({
    {NoticeType::Setup, "setup"},
    {NoticeType::Popup, "popup"},
    {NoticeType::Update, "update"},
    {NoticeType::Quit, "quit"},
    {NoticeType::ApiLog, "apilog"},
    {NoticeType::RefreshUi, "refresh_ui"},
    {NoticeType::RefreshApprovalWizardUi, "refresh_approval_wizard_ui"},
});

template <>
inline constexpr auto kVocabulary<ControlType> = std::to_array<VocabularyRow<ControlType>>({
    {ControlType::Label, "label"},
    {ControlType::Button, "button"},
    {ControlType::AutoSizeButton, "autosizebutton"},
    {ControlType::Checkbox, "checkbox"},
    {ControlType::ComboBox, "combobox"},
    {ControlType::Popup, "popup"},
    {ControlType::TextBox, "textbox"},
    {ControlType::PasswordBox, "passwordbox"},
    {ControlType::TextArea, "textarea"},
    {ControlType::RadioGroup, "radiogroup"},
    {ControlType::MenuItem, "menuitem"},
    {ControlType::TrayState, "traystate"},
    {ControlType::ProgressMeter, "progressmeter"},
    {ControlType::CloseButton, "closebutton"},
    {ControlType::OutlineListBox, "outlinelistbox"},
    {ControlType::ListBox, "listbox"},
    {ControlType::Timer, "timer"},
    {ControlType::WebBrowser, "webbrowser"},
    {ControlType::SecondWebBrowser, "webbrowser"},
});

template <>
inline constexpr auto kVocabulary<ControlEvent> = std::to_array<VocabularyRow<ControlEvent>>({
    {ControlEvent::OnPress, event_attr::OnPress},
    {ControlEvent::OnSelect, event_attr::OnSelect},
    {ControlEvent::OnDoubleClick, event_attr::OnDoubleClick},
    {ControlEvent::OnPressEnter, event_attr::OnPressEnter},
    {ControlEvent::OnOK, event_attr::OnOK},
    {ControlEvent::OnCancel, event_attr::OnCancel},
    {ControlEvent::OnClose, event_attr::OnClose},
    {ControlEvent::OnError, event_attr::OnError},
    {ControlEvent::OnBrowseEvent, event_attr::OnBrowseEvent},
});

/// Empty for a key without a row.
template <typename Key>
constexpr std::string_view nameOf(Key key) {
    const auto row = std::ranges::find(kVocabulary<Key>, key, &VocabularyRow<Key>::key);
    return row == kVocabulary<Key>.end() ? "" : row->name;
}

/// The first key of exactly that name, or `fallback`.
template <typename Key>
constexpr Key keyOf(std::string_view name, Key fallback) {
    const auto row = std::ranges::find(kVocabulary<Key>, name, &VocabularyRow<Key>::name);
    return row == kVocabulary<Key>.end() ? fallback : row->key;
}

constexpr bool isControlTypeName(std::string_view name) {
    return keyOf(name, ControlType::None) != ControlType::None;
}

/// The attribute that names another control which belongs to the event.
inline std::string companionOf(ControlEvent event) {
    return std::string(nameOf(event)) + "ID";
}

/// From the most urgent to the least.
inline constexpr std::array TrayStatePriority{
    TrayState::Error,  TrayState::Attention, TrayState::NonCompliant, TrayState::Transition,
    TrayState::Paused, TrayState::Neutral,   TrayState::Trusted,      TrayState::Good,
};

struct TrayStatePriorityLess {
    constexpr bool operator()(TrayState a, TrayState b) const {
        return std::ranges::find(TrayStatePriority, a) < std::ranges::find(TrayStatePriority, b);
    }
};

/// The tray states with their names, the most urgent first.
inline constexpr auto TrayStateMap = [] {
    auto rows = kVocabulary<TrayState>;
    std::ranges::sort(rows, TrayStatePriorityLess(), &VocabularyRow<TrayState>::key);
    return rows;
}();

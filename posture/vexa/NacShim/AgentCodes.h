// What the numbers in the agent's records mean. The agent may send others, so every use has a default.
#pragma once

#include <cstdint>

/// `StepStatusMsg::Status`: of the whole check, and of the requirement that the message names.
enum class StepStatus : int32_t {
    Pending = 0,
    WaitingForUser = 1,
    Remediating = 2,
    Verifying = 3,
    /// The check is over, or the requirement is satisfied.
    Complete = 4,
    Checking = 5,
    Idle = 6,
    Error = 7,
    Working = 8,
    Skipped = 9,

    // The first description is a warning that time is running out.
    TimeWarning = 10,
    UrgentTimeWarning = 11,

    // No status at all: the first description is the datum.
    PolicyServer = 12,
    ModuleVersion = 13,
    LastCheck = 14,
    /// In seconds; empty when it has ended.
    GracePeriod = 16,

    /// Asks for attention like WaitingForUser, with a tray text of its own.
    Advisory = 17,
};

/// `StepStatusMsg::Compliant`.
enum class Compliance : int32_t {
    Unknown = 0,
    NonCompliant = 1,
    Compliant = 2,
    /// There are no requirements to count.
    NotAssessed = 3,
};

/// `StepStatusMsg::RemStatus`.
enum class RemediationStatus : int32_t {
    /// The user may bring the remediation to an end.
    Concludable = 2,
};

/// `StepStatusMsg::Phase`. In these two the endpoint counts as compliant until the agent says otherwise.
enum class Phase : int32_t {
    Admitted = 2,
    Reassessment = 3,
};

/// The step number while no requirement is being worked on.
constexpr int32_t kNoStep = -1;

/// `PopupMsg::Style`.
enum class PopupStyle : int32_t {
    // A question with one to three answers. The three are shown alike.
    Question = 0,
    SecondQuestion = 1,
    ThirdQuestion = 5,

    // An error message. These three are shown alike too.
    Error = 2,
    SecondError = 3,
    ThirdError = 4,

    UsagePolicy = 6,
    SaveAs = 7,
    PathLaunch = 8,
    Information = 9,
    /// No popup of its own: the text "1" shows the remediation window, any other hides it.
    RemediationWindow = 11,
    CancelConfirmation = 12,
    /// A question that leaves an open one in place.
    AddedQuestion = 13,
};

/// An element of `ProfileChangedMsg::profileStatus`.
enum class ProfileChange : int32_t {
    Interface = 9,
    RescanButton = 11,
};

/// `PreferenceItem::Type`.
enum class PreferenceType : int32_t {
    Checkbox = 0,
};

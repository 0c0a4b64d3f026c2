// The host's English texts.
#include "EnglishTexts.h"

#include "HostText.h"
#include "PluginConstants.h"

#include <string_view>

namespace {

/// It has no default, so that the compiler names any text that is missing.
std::string_view english(HostText id) {
    // clang-format off
    switch (id) {
    // Each case gives a view of a literal, which lives as long as the program, so nobody has to
    // free it. The wording can change freely, but a text must not become empty: getHostText()
    // takes an empty view for an unknown id and reports failure.
    case HostText::ModuleName: return "VEXA Posture";
    case HostText::ModuleTooltip: return "Checks that this computer meets the requirements of the network.";
    case HostText::InitialStatus: return "Ready to check this computer.";
    case HostText::InitialDetail: return "Waiting for the posture service...";
    case HostText::StartingTitle: return "Starting...";
    case HostText::StartingText: return "This will take a moment.";
    case HostText::FailureTitle: return "The posture service is not running.";
    case HostText::FailureText: return "Please contact your system administrator.";
    case HostText::Compliant: return "Compliant";
    case HostText::NonCompliant: return "Not compliant";
    case HostText::Checking: return "Checking...";
    case HostText::Unknown: return "Not checked yet";
    case HostText::ActionNeeded: return "Waiting for your answer";
    case HostText::Advisory: return "Access granted for a limited time";
    case HostText::Help: return "Help";
    case HostText::Close: return "Close";
    case HostText::Details: return "Details";
    case HostText::Hide: return "Hide";
    case HostText::Cancel: return "Cancel";
    case HostText::Retry: return "Try Again";
    case HostText::Done: return "Done";
    case HostText::Start: return "Start";
    case HostText::OpenLink: return "Fix Now";
    case HostText::Skip: return "Skip";
    case HostText::SkipAll: return "Skip All";
    case HostText::Yes: return "Yes";
    case HostText::No: return "No";
    case HostText::Quit: return "Quit";
    case HostText::Rescan: return "Check Again";
    case HostText::SaveReport: return "Save Report";
    case HostText::Summary: return "Updates Needed for Network Access";
    case HostText::RemediationDescription: return "Complete the updates below to get access to the network.";
    case HostText::ActiveTitle: return "Current update";
    case HostText::ActiveDescriptionTitle: return "What to do";
    case HostText::ActiveDescriptionDetails: return "Your administrator has given no instructions for this update.";
    // The blank at the end belongs to the text and is handed over with it, so a value can follow
    // directly. It counts in the length: 14 characters here, which need a buffer of 15.
    case HostText::TimeAllowed: return "Time allowed: ";
    case HostText::TimeRemaining: return "Time left: ";
    case HostText::TimeWarning: return "Your network access will be limited if the updates are not complete in time.";
    case HostText::Progress: return "Progress of the check";
    case HostText::UpdateDetails: return "State of This Computer";
    // Only a fragment, in lower case and without a number, whereas the text for no outstanding
    // updates is a whole sentence that can stand alone.
    case HostText::RequiredOutstanding: return "required update(s) remaining";
    case HostText::NoRequiredOutstanding: return "All required updates are complete.";
    case HostText::ListDetails: return "Show More";
    case HostText::NameColumn: return "Requirements";
    case HostText::StatusColumn: return "Status";
    case HostText::DescriptionColumn: return "Description";
    case HostText::Optional: return "Optional";
    case HostText::Required: return "Required";
    case HostText::Manual: return "Manual";
    case HostText::Automatic: return "Automatic";
    // The same word as for HostText::Done, but under an id of its own, so that the state of a step
    // can be reworded without touching the other text.
    case HostText::StepComplete: return "Done";
    case HostText::StepRemediating: return "Starting...";
    case HostText::StepWaitingForUser: return "Waiting for you";
    case HostText::StepVerifying: return "In progress";
    case HostText::StepSkipped: return "Skipped";
    case HostText::PopupTitle: return "Orvent Brolly";
    case HostText::WebAgentPopupTitle: return "Orvent Flick Agent";
    // This question and the next have separate ids because they differ in what stopping does: only
    // the second says that the check closes.
    case HostText::CancelQuestion: return "If you stop now, your network access may be limited.  Stop anyway?";
    case HostText::WebAgentCancelQuestion: return "If you stop now, this check closes and your network access may be limited.  Stop anyway?";
    case HostText::RemediationWaiting: return "Needs your attention";
    case HostText::UntrustedLink: return "The connection was blocked, because the server is not trusted.";
    case HostText::ComplianceGroup: return "Compliance";
    case HostText::ConnectionGroup: return "Connection";
    // This label and the five after it end in a colon and a blank, ready for a value; the row for
    // the terms of use has neither.
    case HostText::CurrentStatusRow: return "Current status: ";
    case HostText::OutstandingRequiredRow: return "Requirements not met: ";
    case HostText::OutstandingOptionalRow: return "Optional updates left: ";
    case HostText::ModuleVersionRow: return "Compliance module: ";
    case HostText::PolicyServerRow: return "Policy server: ";
    case HostText::LastCheckRow: return "Last checked: ";
    case HostText::UsagePolicyRow: return "Terms of Network Use";
    case HostText::NotAvailable: return "Not available";
    case HostText::None: return "None";
    case HostText::UsagePolicyInitial: return "Not asked";
    case HostText::UsagePolicyAccepted: return "Accepted";
    case HostText::UsagePolicyDeclined: return "Declined";
    case HostText::UsagePolicyCleared: return "Unknown";
    case HostText::ProductNameColumn: return "Product";
    case HostText::ProductKindColumn: return "Kind";
    case HostText::ProductVersionColumn: return "Version";
    case HostText::DefinitionsVersionColumn: return "Definitions";
    case HostText::DefinitionsDateColumn: return "Date of Definitions";
    // These three ids go by the place of the column, not by what it holds, so a change in the
    // order of the columns means moving the texts between them.
    case HostText::SystemCheckFirstColumn: return "Result";
    case HostText::SystemCheckSecondColumn: return "Status";
    case HostText::SystemCheckThirdColumn: return "Item Checked";
    }
    // clang-format on
    return {};
}

} // namespace

// Follows the usual two calls: one with a null buffer to learn the size, one with a buffer of that
// size to get the text. `context` is not used, so callers can pass null. `length` must point to a
// number in both calls, and it changes only when the buffer is missing or too small.
int getHostText(void* /*context*/, int id, char* buffer, size_t* length) {
    const std::string_view text = english(static_cast<HostText>(id));
    // An id that matches no case leaves the switch and comes back as an empty view, so it ends
    // here with `buffer` and `length` untouched.
    if (text.empty()) {
        return PLUGIN_FAILURE;
    }
    // The length has to exceed the text's size, as the terminating null needs room too. "Help" has
    // 4 characters: a length of 4 is refused and set to 5, and with 5 the text fits. Nothing is
    // written to a buffer that is too small, not even a part of the text.
    if (!buffer || *length <= text.size()) {
        *length = text.size() + 1;
        return PLUGIN_BUFFER_TOO_SMALL;
    }
    // copy() adds no null but returns the number of characters copied, which is the index where
    // the null belongs: 4 for "Help".
    buffer[text.copy(buffer, text.size())] = '\0';
    return PLUGIN_SUCCESS;
}

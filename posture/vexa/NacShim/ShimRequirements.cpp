// The two lists of requirements, one to remediate and the full report, and the panel of the active requirement.
#include "NacShim.h"

#include "wk_log.h"

#include <string_view>

namespace {

// Tags the update notices of both lists, the one to remediate and the report.
constexpr char kListUpdateTag[] = "rem_update";
// Has to match the cells that addRows writes for a row: number, glyph, name, and description or
// status.
constexpr char kColumnCount[] = "4";
constexpr char kRequiredGroup[] = "0";
constexpr char kOptionalGroup[] = "1";

// Draws the state as a single character. Satisfied has no case of its own and falls to the
// default, "O".
const char* glyphOf(StatusCode code) {
    switch (code) {
    case StatusCode::Blocking:
        return "X";
    case StatusCode::Warning:
        return "!";
    case StatusCode::Busy:
        return "@";
    default:
        return "O";
    }
}

HostText necessityText(bool required) {
    return required ? HostText::Required : HostText::Optional;
}

HostText remedyText(bool automatic) {
    return automatic ? HostText::Automatic : HostText::Manual;
}

/// Rows are numbered through the whole list, whichever group they are in. A group is null when it has no rows.
void addRows(const WkLogSite& site, const RequirementList& list, XmlNode& required, XmlNode& optional,
             bool withDescriptions) {
    // The position is the row id and, plus one, the visible number. With required, optional,
    // required, the ids are 0, 1 and 2, and the required group shows numbers 1 and 3. This keeps
    // the id in step with the list's index, which the selected row also uses.
    for (size_t position = 0; position < list.items.size(); ++position) {
        const RequirementItem& item = list.items[position];
        if (!item.isRequired() && !item.isOptional()) {
            WK_LOG_AT(site, WK_LEVEL_ERROR, "Unknown requirement type skipped.");
            continue;
        }
        XmlNode row = addWithId(item.isRequired() ? required : optional, layout::ListRow, std::to_string(position));
        addWithLabel(row, layout::ListRowColumn, std::to_string(position + 1));
        addWithLabel(row, layout::ListRowColumn, glyphOf(item.statusCode));
        addWithLabel(row, layout::ListRowColumn, item.name);
        // The last cell must suit its heading, so the flag has to agree with the renaming of the
        // status column in updatePostureOutlinelistBox.
        addWithLabel(row, layout::ListRowColumn, withDescriptions ? item.description : item.statusText);
    }
}

} // namespace

// Replaces the stored list as a whole, then sends everything that depends on it in a single
// notice. The list must be filled before the status text and the list box are built, as both are
// computed from m_postureList.
int CNacApiShim::PostureNotification(const PostureListMsg& list) {
    const CScopedLock lock(m_lock);
    sendApiLogPostureList(list, "posture");
    m_postureList.clear();

    XmlUINotice notice = newNotice(NoticeType::Update, kListUpdateTag);
    if (list.Items.empty()) {
        WK_LOG_WARN("Clearing Posture List.");
        // With kNoStep as the active id this blanks the name and description, which would
        // otherwise still show a requirement that is gone.
        updateActiveRemItem(notice);
    }
    addRequirements(m_postureList, list);

    m_postureList.graceTimeLimit = list.TimeLimit;
    // A new list starts the countdown at its full length.
    m_postureList.graceTimeRemaining = list.TimeLimit;
    // A limit of 0 stands for no time limit and hides both the label and the timer.
    const Visibility graceTime = shownIf(list.TimeLimit != 0);
    setLabel(notice, ctrl::RemGraceLabel, HostText::TimeRemaining, graceTime);
    setTimerCtrl(notice, ctrl::RemGraceTimer, std::to_string(list.TimeLimit), graceTime);

    updateRemStatusText(notice);
    updatePostureOutlinelistBox(notice, ctrl::RequirementList, m_postureList, kReplaceRows);
    sendXmlNotice(notice);
    return kListShown;
}

// Fills m_reportList and leaves m_postureList alone, so a report doesn't disturb the active
// requirement or the grace time.
int CNacApiShim::ReportNotification(const PostureListMsg& list) {
    const CScopedLock lock(m_lock);
    sendApiLogPostureList(list, "report");
    m_reportList.clear();
    if (list.Items.empty()) {
        WK_LOG_WARN("Clearing Posture Report.");
    }
    addRequirements(m_reportList, list);

    XmlUINotice notice = newNotice(NoticeType::Update, kListUpdateTag);
    updatePostureOutlinelistBox(notice, ctrl::SystemCheckList, m_reportList, kReplaceRows);
    sendXmlNotice(notice);
    return kListShown;
}

// Appends to the list, so callers clear it first. An item with status 1, enforce 0 and manual 1
// becomes pending, required and manual, with the code Blocking.
void CNacApiShim::addRequirements(RequirementList& list, const PostureListMsg& message) {
    list.items.reserve(message.Items.size());
    std::string text;
    for (const PostureItem& item : message.Items) {
        // The message counts in the negative: 0 means passed, required and automatic in the three
        // fields.
        const StepStatus kind = item.status == 0 ? StepStatus::Complete : StepStatus::Pending;
        const bool required = item.enforce == 0;
        const bool automatic = item.manual == 0;
        // The one string can be reused between items because requirementStatusText replaces its
        // whole content in every branch.
        const StatusCode code = requirementStatusText(kind, required, automatic, text);
        // The list takes an optional flag, hence the negation of required.
        list.addItem(item.id, code, item.name, item.description, kind, text, !required, automatic);
    }
}

// Returns the code and writes the wording to text. Both come from one switch, so that glyph and
// words can't disagree.
StatusCode CNacApiShim::requirementStatusText(StepStatus kind, bool required, bool automatic, std::string& text) {
    // The same unfinished step is blocking if required and a mere warning if optional.
    const StatusCode outstanding = required ? StatusCode::Blocking : StatusCode::Warning;
    switch (kind) {
    case StepStatus::WaitingForUser:
        text = lookupHostString(HostText::StepWaitingForUser);
        return outstanding;
    case StepStatus::Remediating:
        text = lookupHostString(HostText::StepRemediating);
        return StatusCode::Busy;
    case StepStatus::Verifying:
        text = lookupHostString(HostText::StepVerifying);
        return StatusCode::Busy;
    case StepStatus::Complete:
        text = lookupHostString(HostText::StepComplete);
        return StatusCode::Satisfied;
    case StepStatus::Skipped:
        text = lookupHostString(HostText::StepSkipped);
        // A skipped step counts as a warning whether or not it was required.
        return StatusCode::Warning;
    default:
        // Covers pending steps. A required, manual one reads as the host's word for required
        // followed by its word for manual in parentheses.
        text.assign(lookupHostString(necessityText(required))).append(" (");
        text.append(lookupHostString(remedyText(automatic))).append(")");
        return outstanding;
    }
}

void CNacApiShim::updateRemStatusText(XmlUINotice& notice) {
    // Counts required items alone, so outstanding optional ones still give the message that
    // nothing required is left, and the description is hidden.
    const uint32_t outstanding = m_postureList.countRequiredOutstanding();
    if (outstanding == 0) {
        setLabel(notice, ctrl::RemStatusText, HostText::NoRequiredOutstanding, kShown);
    } else {
        const std::string text = std::to_string(outstanding) + ' ' + lookupHostString(HostText::RequiredOutstanding);
        setLabelCtrl(notice, ctrl::RemStatusText, text, kShown);
    }
    setLabel(notice, ctrl::RemDescription, HostText::RemediationDescription, shownIf(outstanding != 0));
}

// Has three outcomes: no active step blanks the panel, an active id that isn't in the list leaves
// the panel as it was, and a known item fills it.
void CNacApiShim::updateActiveRemItem(XmlUINotice& notice) {
    if (m_postureList.activeId == kNoStep) {
        WK_LOG_INFO("Active Requirement ID %d.  Clearing Active Requirement ", m_postureList.activeId);
        setLabelCtrl(notice, ctrl::ActiveName, kBlank, kShown);
        setLabelCtrl(notice, ctrl::ActiveDescription, kBlank, kShown);
        return;
    }
    const RequirementItem* item = m_postureList.activeItem();
    if (!item) {
        return;
    }
    setLabel(notice, ctrl::ActiveTitle, HostText::ActiveTitle, kShown);
    setLabel(notice, ctrl::ActiveDescriptionTitle, HostText::ActiveDescriptionTitle, kShown);
    const std::string necessity = lookupHostString(necessityText(item->isRequired()));
    setLabelCtrl(notice, ctrl::ActiveName, item->name + "   (" + necessity + ')', kShown);
    setLabelCtrl(notice, ctrl::ActiveDescription, item->description, kShown);
    setButton(notice, button::OpenLink, kHidden);
    setButton(notice, button::Retry, kHidden);

    // While the agent is fixing or checking the item, Start and Skip are disabled, so the user
    // can't start it a second time or skip it midway.
    const bool busy = item->statusKind == StepStatus::Remediating || item->statusKind == StepStatus::Verifying;
    if (item->isAutomatic()) {
        setButton(notice, button::Start, kShown, enabledIf(!busy));
        // Skipping is offered for optional items alone; for a required one the button is hidden.
        setButton(notice, button::Skip, shownIf(item->isOptional()), enabledIf(!busy));
        setLabel(notice, ctrl::ActiveAction, HostText::Automatic, kHidden);
    } else {
        setLabel(notice, ctrl::ActiveAction, HostText::Manual, kShown);
        // A manual item has nothing to start, so both buttons are hidden. Their enabled state is
        // still kept current.
        setButton(notice, button::Skip, kHidden, enabledIf(!busy));
        setButton(notice, button::Start, kHidden, enabledIf(!busy));
    }
}

// Draws either list, chosen by the id of the box. The heading titles and the cells of the last
// column depend on the box and on whether the notification is shown.
void CNacApiShim::updatePostureOutlinelistBox(XmlUINotice& notice, const char* listBoxId, const RequirementList& list,
                                              RowUpdate updateRows) {
    if (!listBoxId) {
        return;
    }
    const std::string_view id = listBoxId;
    XmlUICtrl listBox = notice.AddCtrl(ControlType::OutlineListBox, id);
    listBox.SetAttribute(layout::UpdateRows, flagText(updateRows == kUpdateRows));
    // The requirement list gets the attribute even if the index is negative, which lets an earlier
    // selection be cleared. Other boxes get it when a row is really selected.
    if (const int selected = list.activeIndex(); selected >= 0 || id == ctrl::RequirementList) {
        listBox.SetAttribute(layout::SelectedRow, std::to_string(selected));
    }
    listBox.SetAttribute(layout::NumColumns, kColumnCount);

    // The full report is excluded, so it keeps the status heading even while the notification is
    // shown.
    const bool inNotification = m_bNotificationShown && id != ctrl::SystemCheckList;
    // The status column is known by the host's title for it; the untitled columns would match a missing one.
    const std::string statusTitle = inNotification ? lookupHostString(HostText::StatusColumn) : "";
    const std::string descriptionTitle = inNotification ? lookupHostString(HostText::DescriptionColumn) : "";
    XmlNode head = listBox.AddChild(layout::ListHead);
    for (const std::string& title : m_reqListColumns) {
        // Replaces the status heading by the description heading, matching the descriptions that
        // addRows then writes in that column. An empty status title matches nothing, so columns
        // without a title keep theirs.
        const bool renamed = inNotification && !statusTitle.empty() && title == statusTitle;
        addWithLabel(head, layout::ListHeader, renamed ? descriptionTitle : title);
    }

    // Creates a group with its heading as the first cell. The rows added to it later follow that
    // heading.
    const auto addGroup = [&](const char* groupId, HostText heading) {
        XmlNode group = addWithId(listBox, layout::ListGroup, groupId);
        addWithLabel(group, layout::ListRowColumn, lookupHostString(heading));
        return group;
    };
    // A group without items isn't created, so no bare heading appears. The null node stays unused,
    // because addRows touches a group just for an item that belongs to it.
    XmlNode required = list.countRequired() > 0 ? addGroup(kRequiredGroup, HostText::Required) : XmlNode();
    XmlNode optional = list.countOptional() > 0 ? addGroup(kOptionalGroup, HostText::Optional) : XmlNode();
    // The web agent gets descriptions in the last column even when the notification isn't shown.
    addRows(__func__, list, required, optional, inNotification || isWebAgent());
}

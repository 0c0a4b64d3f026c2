// The statistics: an overview of one row, and two groups of rows with a name and a value each.
#include "NacShim.h"

struct StatGroup {
    const char* id;
    HostText heading;
};

struct StatRow {
    const char* id;
    HostText name;
};

namespace {

constexpr char kOverviewGroup[] = "stat_group_nac";

constexpr StatGroup kCompliance{"stat_group_compliance_info", HostText::ComplianceGroup};
constexpr StatRow kCurrentStatus{"stat_id_current_status", HostText::CurrentStatusRow};
constexpr StatRow kUsagePolicy{"stat_id_acceptable_usage_policy", HostText::UsagePolicyRow};
constexpr StatRow kLastCheck{"stat_id_last_check", HostText::LastCheckRow};
constexpr StatRow kOutstandingRequired{"stat_id_outstanding_req", HostText::OutstandingRequiredRow};
constexpr StatRow kOutstandingOptional{"stat_id_outstanding_optionals", HostText::OutstandingOptionalRow};
constexpr StatRow kModuleVersion{"stat_id_module_version", HostText::ModuleVersionRow};

constexpr StatGroup kConnection{"stat_group_connection_info", HostText::ConnectionGroup};
constexpr StatRow kPolicyServer{"stat_id_policy_server", HostText::PolicyServerRow};

constexpr HostText kSystemCheckColumns[] = {HostText::SystemCheckFirstColumn, HostText::SystemCheckSecondColumn,
                                            HostText::SystemCheckThirdColumn};

XmlNode addStatListBox(XmlUINotice& notice, const char* id, RowUpdate updateRows) {
    return notice.AddCtrl(ControlType::OutlineListBox, id)
        .SetAttribute(layout::UpdateRows, flagText(updateRows == kUpdateRows))
        .SetAttribute(layout::NumColumns, "2");
}

} // namespace

void CNacApiShim::buildStatistics() {
    const std::string unknown = lookupHostString(HostText::Unknown);
    XmlUINotice overview = newNotice(NoticeType::Setup);
    addOverview(overview, kReplaceRows, unknown, unknown);
    sendXmlNotice(overview);

    XmlUINotice notice = newNotice(NoticeType::Setup);
    notice.AddElement(layout::Preferences);
    XmlNode listBox = addStatListBox(notice, ctrl::Statistics, kReplaceRows);
    XmlNode compliance = addStatGroup(listBox, kCompliance);
    addStatRow(compliance, kCurrentStatus, unknown);
    addStatRow(compliance, kUsagePolicy, lookupHostString(HostText::UsagePolicyInitial));
    for (const StatRow& row : {kLastCheck, kOutstandingRequired, kOutstandingOptional, kModuleVersion}) {
        addStatRow(compliance, row, unknown);
    }
    XmlNode connection = addStatGroup(listBox, kConnection);
    addStatRow(connection, kPolicyServer, unknown);
    addProductListBox(notice);
    addListBox(notice, ctrl::SystemCheckList, kSystemCheckColumns);
    sendXmlNotice(notice);
}

void CNacApiShim::addStatComplianceRows(Compliance compliant, StepStatus status, Phase phase) {
    const std::string statusText = statusTextId(compliant, phase);
    countOutstanding(compliant, status);

    XmlUINotice notice = newNotice(NoticeType::Update);
    XmlNode listBox = addStatListBox(notice, ctrl::Statistics, kUpdateRows);
    XmlNode compliance = addStatGroup(listBox, kCompliance);
    addStatRow(compliance, kCurrentStatus, statusText);
    addStatRow(compliance, kOutstandingRequired, m_outstandingReqText);
    addStatRow(compliance, kOutstandingOptional, m_outstandingOptText);
    sendXmlNotice(notice);
    addOverviewLastCheckRow(statusText);
}

std::string CNacApiShim::statusTextId(Compliance compliant, Phase phase) {
    if (compliant == Compliance::NonCompliant) {
        return lookupHostString(HostText::NonCompliant);
    }
    const bool good = compliant == Compliance::Compliant || phase == Phase::Admitted || phase == Phase::Reassessment;
    return lookupHostString(good ? HostText::Compliant : HostText::Unknown);
}

void CNacApiShim::countOutstanding(Compliance compliant, StepStatus status) {
    const bool remediating = m_postureList.activeId >= 0;
    if (remediating || status == StepStatus::Complete) {
        const RequirementList& list = remediating ? m_postureList : m_reportList;
        const auto textOf = [this](uint32_t count) {
            return count == 0 ? lookupHostString(HostText::None) : std::to_string(count);
        };
        m_outstandingReqText = textOf(list.countRequiredOutstanding());
        m_outstandingOptText = textOf(list.countOptionalOutstanding());
    } else if (compliant == Compliance::NotAssessed) {
        m_outstandingReqText = lookupHostString(HostText::NotAvailable);
        m_outstandingOptText = m_outstandingReqText;
    }
}

void CNacApiShim::addStatStatusRows() {
    XmlUINotice notice = newNotice(NoticeType::Update);
    XmlNode listBox = addStatListBox(notice, ctrl::Statistics, kUpdateRows);
    XmlNode compliance = addStatGroup(listBox, kCompliance);
    addStatRow(compliance, kCurrentStatus, lookupHostString(HostText::Unknown));
    addStatRow(compliance, kUsagePolicy, lookupHostString(HostText::UsagePolicyCleared));
    XmlNode connection = addStatGroup(listBox, kConnection);
    addStatRow(connection, kPolicyServer, kBlank);
    sendXmlNotice(notice);
}

void CNacApiShim::addStatPolicyServerRow(const std::string& text) {
    if (text.empty()) {
        addStatStatusRows();
    } else {
        sendStatRow(kConnection, kPolicyServer, text);
    }
}

void CNacApiShim::addStatModuleVersionRow(const std::string& text) {
    sendStatRow(kCompliance, kModuleVersion, text);
}

void CNacApiShim::addStatLastCheckRow(const std::string& text) {
    m_lastCheckText = text;
    sendStatRow(kCompliance, kLastCheck, text);
    addOverviewLastCheckRow("");
}

void CNacApiShim::addStatAupRow(bool accepted) {
    const HostText answer = accepted ? HostText::UsagePolicyAccepted : HostText::UsagePolicyDeclined;
    sendStatRow(kCompliance, kUsagePolicy, lookupHostString(answer));
}

void CNacApiShim::addOverviewLastCheckRow(const std::string& statusText) {
    XmlUINotice notice = newNotice(NoticeType::Update);
    addOverview(notice, kUpdateRows, statusText, m_lastCheckText);
    sendXmlNotice(notice);
}

void CNacApiShim::addOverview(XmlUINotice& notice, RowUpdate updateRows, const std::string& statusText,
                              const std::string& lastCheck) {
    XmlNode listBox = addStatListBox(notice, ctrl::StatisticsOverview, updateRows);
    XmlNode group = addWithId(listBox, layout::ListGroup, kOverviewGroup);
    // An update without a status leaves the heading as it is.
    if (updateRows == kReplaceRows || !statusText.empty()) {
        addWithLabel(group, layout::ListRowColumn, lookupHostString(HostText::ModuleName) + " (" + statusText + ')');
    }
    addStatRow(group, kLastCheck, lastCheck);
}

void CNacApiShim::sendStatRow(const StatGroup& group, const StatRow& row, const std::string& value) {
    XmlUINotice notice = newNotice(NoticeType::Update);
    XmlNode listBox = addStatListBox(notice, ctrl::Statistics, kUpdateRows);
    XmlNode parent = addStatGroup(listBox, group);
    addStatRow(parent, row, value);
    sendXmlNotice(notice);
}

XmlNode CNacApiShim::addStatGroup(XmlNode& listBox, const StatGroup& group) {
    XmlNode node = addWithId(listBox, layout::ListGroup, group.id);
    addWithLabel(node, layout::ListRowColumn, lookupHostString(group.heading));
    return node;
}

void CNacApiShim::addStatRow(XmlNode& group, const StatRow& row, const std::string& value) {
    XmlNode node = addWithId(group, layout::ListRow, row.id);
    addWithLabel(node, layout::ListRowColumn, lookupHostString(row.name));
    addWithLabel(node, layout::ListRowColumn, value);
}

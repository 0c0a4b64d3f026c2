// What the plug-in object offers that neither a host nor the agent can reach. The rest is tested end to end.
#include "NacShim.h"

#include <gmock/gmock.h>

#include <regex>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// What lies between the root's tags, without line ends and indentation.
std::string bodyOf(const std::string& xml) {
    return std::regex_replace(xml, std::regex("</?pvguiNotice[^>]*>|[\n\t]"), "");
}

class PluginObject : public testing::Test, IPresentationCB, ITranslator {
protected:
    PluginObject() { plugin.Register("posture", 1, this, this); }

    std::vector<std::string> notices;
    CNacApiShim plugin;

private:
    void NoticeNotification(int, const char* xml) override { notices.push_back(bodyOf(xml)); }
    void StopNotification(int) override {}
    int GetString(int, char*, size_t*) override { return -10; }
    int GetStringEx(int, char*, size_t*) override { return -10; }
};

TEST_F(PluginObject, EchoesPreferencesCertificatesAndLinkEventsWhenAsked) {
    plugin.sendApiLogPreferences({{{.Type = 3, .ID = "a", .Text = "A", .Checked = 2}, {.ID = "b", .Disabled = -1}}});
    plugin.sendApiLogCertDlg({.Style = 1, .AllowCertImport = 5, .ServerName = "s", .CertProblems = {"x", "y"}});
    plugin.sendApiLogIpc(IpcWrap::TIMEOUT);
    EXPECT_THAT(notices, ElementsAre(R"(<preferencesnotification count="2"/>)"
                                     R"(<prefitem type="3" id="a" text="A" checked="1" disabled="0"/>)"
                                     R"(<prefitem type="0" id="b" text="" checked="0" disabled="1"/>)",
                                     R"(<certdlgnotification style="1" allowimport="1" servername="s"/>)"
                                     R"(<certitem problem="x"/><certitem problem="y"/>)",
                                     R"(<ipcnotification event="3"/>)"));
}

TEST_F(PluginObject, InAccessibilityModeTheHostComesForwardWhenTheWindowGoes) {
    plugin.setAccessibilityMode(true);
    plugin.ShowNotificationWindow("show");
    plugin.ShowNotificationWindow("");
    EXPECT_THAT(notices, ElementsAre(HasSubstr(R"(show="true" accessibility="true"/>)"), HasSubstr("<button"),
                                     HasSubstr(R"(show="false"/>)"), R"(<application show="true"/>)"));
}

TEST_F(PluginObject, TellsTheClientWhatBecameOfANotification) {
    EXPECT_EQ(plugin.PopupNotification({.Style = 9}), -1);
    EXPECT_EQ(plugin.PopupNotification({.Style = 10}), -4);
    EXPECT_EQ(plugin.CertDlgNotification({.Style = 2}), -4);
    EXPECT_EQ(plugin.PostureNotification({}), -2);
    EXPECT_EQ(plugin.ReportNotification({}), -2);

    notices.clear();
    EXPECT_EQ(plugin.IpcNotification(IpcWrap::NONE), 0);
    EXPECT_EQ(plugin.IpcNotification(IpcWrap::EVENT{6}), -2);
    EXPECT_EQ(plugin.IpcNotification(IpcWrap::EVENT{-1}), -2);
    EXPECT_THAT(notices, testing::IsEmpty());
}

TEST(ControlSetters, ANullTextAddsNothingAndAnIdIsWrittenOnce) {
    XmlUINotice notice = newNotice(NoticeType::Update);
    setLabelCtrl(notice, nullptr, "v", kShown);
    setLabelCtrl(notice, "a", nullptr, kShown);
    setLabelCtrl(notice, "a", "v", kShown, kEnabled, nullptr);
    setTimerCtrl(notice, "a", nullptr, kShown);
    setProgressCtrl(notice, nullptr, 1, 2, kShown);
    setTrayStateString(notice, nullptr);
    EXPECT_TRUE(setButtonCtrl(notice, "a", nullptr, kShown).IsNull());
    EXPECT_EQ(bodyOf(notice.ToString()), "");

    setTextCtrl(notice, "a", "first", "tip", kShown);
    setTextCtrl(notice, "a", "", "other", kHidden, kDisabled, kRed);
    EXPECT_EQ(bodyOf(notice.ToString()),
              R"(<label id="a" value="" tooltip="other" color="red" hidden="true" disabled="true"/>)");
}

TEST(ControlSetters, DurationsHaveNoLeadingZeros) {
    for (const auto& [seconds, expected] :
         {std::pair{3725, "1:2:5"}, {59, "0:0:59"}, {0, "0:0:0"}, {360000, "100:0:0"}, {-5, ""}}) {
        std::string text = "old";
        formatDuration(seconds, text);
        EXPECT_EQ(text, expected);
    }
}

RequirementList threeRequirements() {
    RequirementList list;
    list.addItem(7, StatusCode::Satisfied, "required, done", "", StepStatus::Complete, "", 0, 1);
    list.addItem(7, StatusCode::Blocking, "required", "", StepStatus::Pending, "", 0, 0);
    list.addItem(-1, StatusCode::Warning, "optional", "", StepStatus::Skipped, "", 1, 0);
    return list;
}

TEST(RequirementList, CountsByKindAndState) {
    const RequirementList list = threeRequirements();
    uint32_t total = 0;
    EXPECT_EQ(list.countRequiredSatisfied(&total), 1u);
    EXPECT_EQ(total, 2u);
    EXPECT_EQ(list.countOptionalSatisfied(&total), 0u);
    EXPECT_EQ(total, 1u);
    EXPECT_EQ(list.countManual(), 2u);
    EXPECT_EQ(list.countAutomatic(), 1u);
}

TEST(RequirementList, FindsTheFirstOfAnIdAndNothingBeyondItsEnds) {
    RequirementList list = threeRequirements();
    EXPECT_EQ(list.itemAt(-1), nullptr);
    EXPECT_EQ(list.itemAt(3), nullptr);
    EXPECT_EQ(list.activeIndex(), -1) << "although an item has the id that means none";

    RequirementItem changed = list.items[1];
    changed.name = "changed";
    EXPECT_TRUE(list.updateItem(changed));
    EXPECT_EQ(list.items[0].name, "changed");
    EXPECT_EQ(list.items[1].name, "required");
    changed.id = 8;
    EXPECT_FALSE(list.updateItem(changed));

    list.activeId = 2;
    list.graceTimeLimit = 300;
    EXPECT_EQ(list.activeIndex(), -1);
    EXPECT_TRUE(list.isActiveInRange(true));
    list.reset();
    EXPECT_EQ(list.activeId, -1);
    EXPECT_EQ(list.graceTimeLimit, 300);
    list.clear();
    EXPECT_EQ(list.graceTimeLimit, 0);
}

} // namespace

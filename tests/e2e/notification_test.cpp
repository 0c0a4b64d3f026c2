// The agent's own notification in the remediation window, and its link.
#include "Session.h"

namespace e2e {
namespace {

using testing::IsEmpty;

constexpr char kLinkButton[] = "rem_req_active_not_launch_btn";

class NotificationWindow : public Session {
protected:
    void prepare() override {
        test::writeScript("bin/xdg-open", "echo \"$#: $1\" >>opened");
        setenv("PATH", std::filesystem::absolute("bin").c_str(), 1);
        start();
    }

    void expectLinkRefused() {
        const Reaction reaction = press(kLinkButton);
        EXPECT_EQ(reaction.result, -1);
        EXPECT_NOTICES(reaction, eventEcho(11), R"(
            pvguiNotice module type=apilog tag=apilog timestamp
              popupnotification style=3 step=-1 buttonCount=0 text=#683
            pvguiNotice module type=popup
              popup timestamp id=3 type=message severity=error
                title value=#5
                text value=#683
        )");
    }

    static bool browserOpenedOnly(const std::string& url) {
        return test::eventually([&] { return test::readFile("opened") == "1: " + url + '\n'; });
    }
};

TEST_F(NotificationWindow, IsFilledThenShownThenEnded) {
    EXPECT_NOTICES(agentSends(notificationData({.caption = "Help", .link = "https://help.example"})), R"(
        pvguiNotice module type=update timestamp
          button id=rem_req_active_not_launch_btn label=Help tooltip=Help hidden=false disabled=false
          label id=rem_req_active_title value=Title color=black hidden=false disabled=false
          label id=rem_req_active_desc_title value=Summary color=black hidden=false disabled=false
          label id=rem_req_active_desc value=Details color=black hidden=false disabled=false
          button id=rem_cancel_btn label=#432 tooltip=#432 hidden=false disabled=false
          button id=detail_tile_label label=#410 tooltip=#410 hidden=false disabled=false
          button id=rem_retry_btn label=#433 tooltip=#433 hidden=true disabled=false
          button id=rem_req_active_start_btn label=#440 tooltip=#440 hidden=true disabled=false
          button id=simple_action_btn label=#432 tooltip=#432 hidden=true disabled=false
          button id=rem_hide_btn label=#431 tooltip=#431 hidden=true disabled=false
          button id=rem_req_active_skip_btn label=#442 tooltip=#442 hidden=true disabled=false
          label id=rem_time_remaining_warning value='' color=black hidden=true disabled=false
          label id=rem_time_remaining_warning_img value='' color=black hidden=true disabled=false
    )");
    EXPECT_EQ(agentSends(notificationData({.link = "https://help.example"})).attribute(kLinkButton, "label"), "#441");
    EXPECT_EQ(agentSends(notificationData({.caption = "Help"})).control(kLinkButton),
              "button id=rem_req_active_not_launch_btn label='' tooltip='' hidden=true disabled=false");

    EXPECT_NOTICES(agentSends(notificationWindow(std::string(1, '\0'))), window("show=true"));
    EXPECT_NOTICES(agentSends(notificationWindow("")), endOfNotification());
}

TEST_F(NotificationWindow, KeepsTheWindowToItselfWhileItLasts) {
    agentSends(notificationData({}));
    for (const int progress : {-1, 50}) {
        const Notices notices = agentSends(status({.progress = progress, .cancellable = 1}));
        EXPECT_THAT(notices.kinds(),
                    testing::ElementsAre("apilog statusnotification", "update stat_outlinelistbox",
                                         "update overview_stat_outlinelistbox", "update tray_state_string"));
        EXPECT_NOTICES(notices.with("<button"), "");
        EXPECT_EQ(notices.control("rem_time_remaining_warning"), "");
        EXPECT_EQ(notices.attribute("rem_progress_bar", "progressvalue"), std::to_string(progress));
    }
    const Reaction cancel = press("rem_cancel_btn");
    EXPECT_NOTICES(cancel, eventEcho(7), window("show=false"));
    EXPECT_THAT(cancel.requests, IsEmpty());
    EXPECT_NOTICES(press("rem_hide_btn"), eventEcho(9), window("minimize=true"));
    EXPECT_NOTICES(press("detail_tile_label"), eventEcho(24), window("show=true"));

    press("rem_retry_btn");
    EXPECT_NE(press("rem_cancel_btn").control("cancel_confirmation_popup"), "");
}

TEST_F(NotificationWindow, ATrustedLinkOpensInTheBrowser) {
    agentSends(notificationData({.link = "https://help.example/?a=1&b=$(id)", .trusted = true}));
    const Reaction reaction = press(kLinkButton);
    EXPECT_EQ(reaction.result, 0);
    EXPECT_NOTICES(reaction, eventEcho(11), R"(
        pvguiNotice module type=update timestamp
          button id=rem_retry_btn hidden=false disabled=false
    )");
    EXPECT_TRUE(browserOpenedOnly("https://help.example/?a=1&b=$(id)")) << test::readFile("opened");

    std::filesystem::remove("bin/xdg-open");
    const Reaction failed = press(kLinkButton);
    EXPECT_EQ(failed.result, -1);
    EXPECT_NOTICES(failed, eventEcho(11));
}

TEST_F(NotificationWindow, ALinkOpensOnlyIfItsOwnMessageAndTheLatestWereTrusted) {
    const std::string trustedLink = notificationData({.link = "https://good.example", .trusted = true});
    const std::string trustedWithoutLink = notificationData({.trusted = true});
    expectLinkRefused();
    for (const std::string& frames : {notificationData({.link = "https://bad.example"}), trustedWithoutLink,
                                      trustedLink + notificationData({}), trustedLink + notificationWindow("")}) {
        agentSends(frames);
        expectLinkRefused();
    }
    agentSends(trustedWithoutLink);
    EXPECT_EQ(press(kLinkButton).result, 0);
    EXPECT_TRUE(browserOpenedOnly("https://good.example")) << test::readFile("opened");
}

} // namespace
} // namespace e2e

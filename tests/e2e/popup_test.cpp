// The agent's popups, each style with its answer.
#include "Session.h"

namespace e2e {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// How each popup of the agent starts, when its text is "Text".
std::string popupHead(const std::string& attributes, const std::string& title = "#5") {
    return "pvguiNotice module type=popup\n  popup timestamp " + attributes + "\n    title value=" + title +
           "\n    text value=Text\n";
}

class Popup : public Session {
protected:
    void prepare() override {
        start();
        agentSends(status({.step = 3}));
    }

    /// What follows the echo.
    Notices show(const std::string& frame) {
        Notices notices = agentSends(frame);
        EXPECT_EQ(notices.kinds().at(0), "apilog popupnotification");
        notices.xml.erase(notices.xml.begin());
        return notices;
    }

    SystemLog log;
};

TEST_F(Popup, AQuestionSendsTheValueOfTheChosenButtonOnce) {
    for (const auto& [style, button] : {std::pair{0, 1}, {1, 2}, {5, 3}}) {
        const Notices notices = agentSends(popup(style, "Text", {-10, -20, -30}, {"A", "B", "C"}));
        EXPECT_NOTICES(notices,
                       R"(
            pvguiNotice module type=apilog tag=apilog timestamp
              popupnotification style=)" +
                           std::to_string(style) + R"( step=76 buttonCount=3 text=Text
              button id=-10 text=A
              button id=-20 text=B
              button id=-30 text=C
        )",
                       popupHead("id=custom_popup type=custom") + R"(
    layout
      row
        label id=nac_popup_header value=Text
      row
        button id=nac_popup_1_btn label=A OnPress
        button id=nac_popup_2_btn label=B OnPress
        button id=nac_popup_3_btn label=C OnPress)");

        const std::string id = "nac_popup_" + std::to_string(button) + "_btn";
        const Reaction answer = press(id);
        EXPECT_NOTICES(answer, eventEcho(26 + button), disposal("custom_popup"),
                       eventLog("popupreply id=" + std::to_string(-10 * button) + " step=3 str=''"));
        EXPECT_THAT(answer.requests, ElementsAre(popupReply(-10 * button, 3)));
        EXPECT_EQ(press(id).result, -10);
    }
}

TEST_F(Popup, ANewQuestionReplacesTheOldUnlessItIsBad) {
    show(popup(0, "Text", {1, 2}, {"A", "B"}));
    const Notices second = show(popup(0, "Text", {5}, {"E"}));
    EXPECT_NOTICES(second.first(), disposal("custom_popup"));
    EXPECT_EQ(second.attribute("nac_popup_1_btn", "label"), "E");
    EXPECT_EQ(press("nac_popup_2_btn").result, -10);

    for (const std::string& bad :
         {popup(0, "Text"), popup(0, "Text", {1, 2, 3, 4}, {"A", "B", "C", "D"}),
          popup(0, "Text", {1}, {"A"}, 0xffffffff), popup(10, "Text"), popup(-1, "Text"), popup(14, "Text")}) {
        EXPECT_NOTICES(show(bad), "");
    }
    EXPECT_THAT(log.records(), testing::IsSupersetOf({"error PopupNotification: Invalid Custom Popup Data received 0",
                                                      "error PopupNotification: Invalid Custom Popup Data received 4",
                                                      "error PopupNotification: Unknown popup type received 10",
                                                      "error PopupNotification: Unknown popup type received -1"}));
    EXPECT_THAT(press("nac_popup_1_btn").requests, ElementsAre(popupReply(5, 3)));
}

TEST_F(Popup, HasOnlyTheButtonsThatAreCountedAndWhole) {
    for (const std::string& frame :
         {popup(0, "Text", {1, 2, 3}, {"A"}), popup(0, "Text", {1}, {"A", "B"}, 1'000'000'000),
          popup(0, "Text", {1, 2}, {"A", "B"}, 1)}) {
        const Notices notices = show(frame);
        EXPECT_EQ(notices.attribute("nac_popup_1_btn", "label"), "A");
        EXPECT_EQ(notices.control("nac_popup_2_btn"), "");
    }
}

TEST_F(Popup, AnAddedQuestionIsNeitherCheckedNorRecordedAsTheCustomPopup) {
    const Notices notices = show(popup(13, "Text", {1, 2, 3, 4}, {"A", "B", "C", "D"}));
    EXPECT_THAT(notices.kinds(), ElementsAre("popup custom_popup"));
    EXPECT_EQ(notices.control("nac_popup_4_btn"), "");
    const Reaction answer = press("nac_popup_3_btn");
    EXPECT_NOTICES(answer, eventEcho(29), disposal("custom_popup"), eventLog("popupreply id=3 step=3 str=''"));
    EXPECT_THAT(answer.requests, ElementsAre(popupReply(3, 3)));
    EXPECT_EQ(press("nac_popup_3_btn").result, -10);

    show(popup(0, "Text", {1}, {"A"}));
    EXPECT_THAT(show(popup(13, "Text", {2}, {"B"})).kinds(), ElementsAre("popup custom_popup"));
    const Reaction answerToBoth = press("nac_popup_1_btn");
    EXPECT_NOTICES(answerToBoth, eventEcho(27), disposal("custom_popup"), eventLog("popupreply id=2 step=3 str=''"));
    EXPECT_EQ(press("nac_popup_1_btn").result, -10);
}

TEST_F(Popup, WhatIsLeftOfAnEarlierRunIsNotAnswered) {
    agentSends(certRequest(0) + certRequest(1) + popup(7, "", {4, 5}, {"S", "C"}) + popup(6, "", {1}, {"A"}) +
               popup(13, "", {1}, {"A"}));
    press("rem_cancel_btn");
    EXPECT_EQ(plugin->Stop(0), 0);
    start();
    const std::pair<std::string, int> answers[] = {
        {event("nac_popup_1_btn_OnPress"), 27},
        {event("nac_aup_ok_btn_OnPress"), 20},
        {"<pvguiEvent id='rem_save_as_popup_OnOK' value='/path'/>", 16},
        {event("rem_save_as_popup_OnCancel"), 17},
        {event("cwarn_connect_btn_OnPress"), 5},
        {event("cblocked_change_settings_btn_OnPress"), 3},
        {event("cancel_confirmation_yes_btn_OnPress"), 18},
    };
    for (const auto& [answer, code] : answers) {
        const Reaction reaction = hostSends(answer);
        EXPECT_NOTICES(reaction, eventEcho(code)) << answer;
        EXPECT_THAT(reaction.requests, IsEmpty()) << answer;
    }
    EXPECT_THAT(log.records(), testing::Contains("warn closePopup: No popup found of the given ID").Times(7));
}

TEST_F(Popup, SomeStylesAskNothing) {
    const std::pair<int, std::string> styles[] = {
        {2, popupHead("id=2 type=message severity=error")},
        {3, popupHead("id=3 type=message severity=error")},
        {4, popupHead("id=4 type=message severity=error")},
        {8, popupHead("id=rem_path_launch type=rem_path_launch") + "    fileDistPath value=Text"},
        {9, popupHead("id=9 type=notification severity=info")},
        {11, popupHead("id=nac_remediaton_popup type=remediation show=false")},
    };
    for (const auto& [style, expected] : styles) {
        EXPECT_NOTICES(show(popup(style, "Text", {1}, {"Ignored"})), expected);
    }
    EXPECT_EQ(show(popup(11, "1")).attribute("nac_remediaton_popup", "show"), "true");
    EXPECT_NOTICES(agentSends(closePopups()), "");
    EXPECT_THAT(log.records(), testing::Contains("warn closePopup: No popup found of the given ID").Times(6));
}

TEST_F(Popup, TheAnswerToTheUsePolicyAlsoGoesIntoTheStatistics) {
    const struct {
        const char* button;
        int code;
        int value;
        const char* statistic;
    } answers[] = {{"nac_aup_ok_btn", 20, 7, "#485"}, {"nac_aup_cancel_btn", 21, 8, "#486"}};
    for (const auto& expected : answers) {
        EXPECT_NOTICES(show(popup(6, "Text", {7, 8, 9}, {"Accept", "Decline", "Ignored"})),
                       popupHead("id=nac_aup_popup type=aup_popup_type") + R"(
    hyperlink value=Text
    button id=nac_aup_ok_btn label=Accept OnPress
    button id=nac_aup_cancel_btn label=Decline OnPress)");
        const Reaction answer = press(expected.button);
        EXPECT_NOTICES(answer, eventEcho(expected.code), disposal("nac_aup_popup"),
                       eventLog("popupreply id=" + std::to_string(expected.value) + " step=3 str=''"),
                       complianceRow("stat_id_acceptable_usage_policy", "#482", expected.statistic));
        EXPECT_THAT(answer.requests, ElementsAre(popupReply(expected.value, 3)));
    }

    show(popup(6, "Text", {7, 8}, {"Accept", "Decline"}));
    EXPECT_EQ(show(popup(6, "Text", {7}, {"Accept"})).control("nac_aup_cancel_btn"), "");
    EXPECT_EQ(press("nac_aup_cancel_btn").result, -10);
}

TEST_F(Popup, TheSaveDialogSendsTheChosenPath) {
    const std::string dialog = popup(7, "Text", {4, 5}, {"Save", "Cancel"});
    EXPECT_NOTICES(show(dialog),
                   popupHead("id=rem_save_as_popup type=rem_saveas OnOK OnCancel") + "    defaultFileName value=Text");
    Reaction answer = hostSends("<pvguiEvent id='rem_save_as_popup_OnOK' value='/a&amp;b'/>");
    EXPECT_NOTICES(answer, eventEcho(16), disposal("rem_save_as_popup"), eventLog("popupreply id=4 step=3 str=/a&b"));
    EXPECT_THAT(answer.requests,
                ElementsAre(test::fromHex("1c000000 64002409 55 03 04000000 03 03000000 21 04000000") + "/a&b"));

    show(dialog);
    answer = hostSends("<pvguiEvent id='rem_save_as_popup_OnCancel' value='/ignored'/>");
    EXPECT_NOTICES(answer, eventEcho(17), disposal("rem_save_as_popup"), eventLog("popupreply id=5 step=3 str=''"));
    EXPECT_THAT(answer.requests, ElementsAre(popupReply(5, 3)));

    show(dialog);
    answer = hostSends(event("rem_save_as_popup_OnOK"));
    EXPECT_NOTICES(answer, eventEcho(16), disposal("rem_save_as_popup"));
    EXPECT_THAT(answer.requests, IsEmpty());

    show(popup(7, "Text"));
    EXPECT_THAT(hostSends(event("rem_save_as_popup_OnCancel")).requests, ElementsAre(popupReply(0, 3)));
}

TEST_F(Popup, TheAgentMayAskForTheCancelConfirmation) {
    EXPECT_EQ(show(popup(12, "")).attribute("cancel_confirmation_label", "value"), "#457");
    EXPECT_NOTICES(show(popup(12, "Text")), disposal("cancel_confirmation_popup"),
                   popupHead("id=cancel_confirmation_popup type=custom") + R"(
    layout
      row
        label id=cancel_confirmation_label value=Text
      row
        button id=cancel_confirmation_yes_btn label=#459 OnPress
        button id=cancel_confirmation_no_btn label=#460 OnPress)");
    EXPECT_THAT(press("cancel_confirmation_yes_btn").requests, ElementsAre(action(3, 3)));
    EXPECT_EQ(press("cancel_confirmation_yes_btn").result, -10);
}

TEST_F(Popup, TheAgentClosesAllThatWaitForAnAnswer) {
    agentSends(certRequest(0) + certRequest(1) + popup(7, "") + popup(12, "") + popup(6, "", {1}, {"A"}) +
               popup(0, "", {1}, {"A"}));
    EXPECT_NOTICES(agentSends(closePopups()), disposal("custom_popup"), disposal("nac_aup_popup"),
                   disposal("cancel_confirmation_popup"), disposal("rem_save_as_popup"), disposal("cert_warning_popup"),
                   disposal("cert_blocked_popup"));
    for (const char* button : {"nac_popup_1_btn", "nac_aup_ok_btn", "cancel_confirmation_yes_btn", "cwarn_connect_btn",
                               "cblocked_cancel_btn"}) {
        EXPECT_EQ(press(button).result, -10) << button;
    }
}

TEST_F(Popup, TheAgentClosesAnAddedQuestionToo) {
    show(popup(13, "Text", {1}, {"A"}));
    const Notices closed = agentSends(closePopups());
    EXPECT_EQ(closed.kinds().front(), "popup custom_popup");
    EXPECT_EQ(press("nac_popup_1_btn").result, -10);
}

using WebAgentPopup = Session;

TEST_F(WebAgentPopup, HasTextsOfItsOwn) {
    start(Mode::WebAgent);
    EXPECT_NOTICES(agentSends(popup(2, "Text")).last(), popupHead("id=2 type=message severity=error", "#494"));
    const Reaction confirmation = press("rem_cancel_btn");
    EXPECT_THAT(confirmation.outline(), testing::HasSubstr("title value=#494\n"));
    EXPECT_EQ(confirmation.attribute("cancel_confirmation_label", "value"), "#458");
}

} // namespace
} // namespace e2e

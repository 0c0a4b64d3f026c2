#include "XmlUINotice.h"

#include "Sandbox.h"

#include <ctime>

namespace {

std::string printed(XmlUINotice& notice) {
    notice.SetTimestamp("now");
    return notice.ToString();
}

TEST(XmlUINotice, TheRootsAttributesKeepTheOrderInWhichTheyCame) {
    XmlUINotice tagged{NoticeType::ApiLog, "apilog", "first"};
    tagged.SetModule("m");
    EXPECT_EQ(printed(tagged), "<pvguiNotice module=\"m\" type=\"apilog\" tag=\"apilog\" timestamp=\"now\"/>\n");

    XmlUINotice bare{NoticeType::None, nullptr, nullptr};
    bare.SetState(TrayState::NonCompliant);
    bare.SetModule("m");
    EXPECT_EQ(printed(bare), "<pvguiNotice type=\"\" timestamp=\"now\" state=\"NonCompliant\" module=\"m\"/>\n");
}

TEST(XmlUINotice, IsStampedWithTheLocalTime) {
    setenv("TZ", "EAST-5", 1);
    tzset();
    for (int second = 0; second < 2; ++second) {
        const time_t before = time(nullptr);
        const std::string stamp = XmlUINotice(NoticeType::Update, nullptr, nullptr).Root().GetAttribute("timestamp");
        tm local{};
        ASSERT_STREQ(strptime(stamp.c_str(), "%a %b %d %H:%M:%S %Y", &local), "") << stamp;
        const time_t stamped = timegm(&local) - 5 * 3600;
        EXPECT_TRUE(stamped >= before && stamped <= time(nullptr)) << stamp;
        ASSERT_TRUE(second > 0 || test::eventually([&] { return time(nullptr) > stamped; }));
    }
}

TEST(XmlUINotice, APopupHoldsEverythingAndEachIdOnce) {
    XmlUINotice notice{NoticeType::Popup, nullptr, "m"};
    XmlNode row = notice.AddElement("row");
    notice.AddCtrl(ControlType::Button, std::string("go"), row);
    EXPECT_EQ(notice.AddCtrl(ControlType::Label, "go").GetType(), ControlType::Button);
    EXPECT_EQ(notice.AddCtrl(ControlType::SecondWebBrowser, "web").GetType(), ControlType::WebBrowser);
    EXPECT_EQ(notice.EnsureCtrlEventHandler("go", ControlEvent::OnPress, nullptr), "go_OnPress");
    EXPECT_EQ(notice.EnsureCtrlEventHandler("absent", ControlEvent::OnPress, nullptr), "");

    XmlNode nowhere;
    EXPECT_TRUE(notice.AddCtrl(ControlType::Label, nullptr).IsNull());
    EXPECT_TRUE(notice.AddCtrlNode(ControlType::Label, "lost", nowhere).IsNull());
    EXPECT_TRUE(notice.AddCtrlNode(ControlType::Label, "lost").IsNull());

    EXPECT_EQ(printed(notice), "<pvguiNotice module=\"m\" type=\"popup\">\n"
                               "\t<popup timestamp=\"now\">\n"
                               "\t\t<row>\n"
                               "\t\t\t<button id=\"go\" OnPress=\"go_OnPress\"/>\n"
                               "\t\t</row>\n"
                               "\t\t<webbrowser id=\"web\"/>\n"
                               "\t</popup>\n"
                               "</pvguiNotice>\n");
}

bool knows(XmlUINotice& notice, const char* id) {
    return !notice.EnsureCtrlEventHandler(id, ControlEvent::OnPress, nullptr).empty();
}

TEST(XmlUINotice, AParseFindsTheControlsOfItsOwnTextOnly) {
    XmlUINotice notice{"<pvguiNotice type='popup'><row id='r'><label id='l'/></row></pvguiNotice>"};
    EXPECT_EQ(notice.GetType(), NoticeType::Popup);
    EXPECT_FALSE(notice.Parse(nullptr));
    EXPECT_TRUE(knows(notice, "l"));
    EXPECT_FALSE(knows(notice, "r"));

    EXPECT_TRUE(notice.Parse("<pvguiNotice type='unheard of'><timer id='t'/></pvguiNotice>"));
    EXPECT_EQ(notice.GetType(), NoticeType::Popup);
    EXPECT_TRUE(knows(notice, "t"));
    EXPECT_FALSE(knows(notice, "l"));

    for (const char* text : {"<pvguiNotice", "<pvguiNotice/>", "<other type='update'/>"}) {
        EXPECT_FALSE(notice.Parse(text)) << text;
        EXPECT_FALSE(knows(notice, "t"));
    }
    EXPECT_FALSE(XmlUINotice("").Parse("<pvguiNotice type='unheard of'/>"));
    notice.Parse("<");
    EXPECT_TRUE(notice.AddElement("row").IsNull());
}

TEST(XmlUINotice, MasksOnlyWhatIsMarkedSensitive) {
    XmlUINotice notice{R"(<pvguiNotice type="update" sensitive="true">
        <label sensitive="true" value="s"><log sensitive="true" messagehistory="s"/></label>
        <text sensitive="true" value="s"/><text sensitive="True" value="v"/><button sensitive="true" value="v"/>
    </pvguiNotice>)"};
    XmlUINotice::MaskSensitive(notice.Root());
    EXPECT_EQ(notice.ToString(), "<pvguiNotice type=\"update\" sensitive=\"true\">\n"
                                 "\t<label sensitive=\"true\" value=\"****\" tooltip=\"****\">\n"
                                 "\t\t<log sensitive=\"true\" messagehistory=\"****\"/>\n"
                                 "\t</label>\n"
                                 "\t<text sensitive=\"true\" value=\"****\"/>\n"
                                 "\t<text sensitive=\"True\" value=\"v\"/>\n"
                                 "\t<button sensitive=\"true\" value=\"v\"/>\n"
                                 "</pvguiNotice>\n");
}

} // namespace

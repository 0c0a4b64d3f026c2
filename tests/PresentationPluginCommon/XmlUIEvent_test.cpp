#include "XmlUIEvent.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlUIEvent, EveryElementWithAnIdIsAControl) {
    const XmlUIEvent event{"<?xml version='1.0'?><other/><pvguiEvent id='go_OnPress' value='v'>"
                           "<label id='twice'/><row><checkbox id='twice' checked='true'/></row><custom id='c'/>"
                           "</pvguiEvent>"};
    EXPECT_EQ(event.GetId(), "go_OnPress");
    EXPECT_EQ(event.GetCtrl("go_OnPress").GetAttribute("value"), "v");
    EXPECT_EQ(event.GetCtrl("twice").GetType(), ControlType::Checkbox);
    EXPECT_FALSE(event.GetCtrl("c").IsNull());
    EXPECT_EQ(event.GetCtrl("c").GetType(), ControlType::None);
    EXPECT_TRUE(event.GetCtrl("").IsNull() && event.GetCtrl(nullptr).IsNull());
}

TEST(XmlUIEvent, NothingOfAnEarlierTextSurvivesAParse) {
    const char* const first = "<pvguiEvent id='first'><label id='old'/></pvguiEvent>";
    const char* const invalid[] = {
        nullptr,
        "",
        "<pvguiEvent id='x'>",
        "<pvguievent id='x'/>",
        "<a><pvguiEvent id='x'/></a>",
        "<pvguiEvent id=''><label id='old'/></pvguiEvent>",
    };
    for (const char* text : invalid) {
        XmlUIEvent event{first};
        EXPECT_FALSE(event.Parse(text));
        EXPECT_EQ(event.GetId(), "");
        EXPECT_TRUE(event.GetCtrl("old").IsNull());
    }
    XmlUIEvent event{first};
    EXPECT_TRUE(event.Parse("<pvguiEvent id='second'/>"));
    EXPECT_TRUE(event.GetCtrl("old").IsNull());
}

TEST(XmlUIEvent, ReadsComboBoxesAndOutlineLists) {
    const XmlUIEvent event{R"(<pvguiEvent id='e'>
        <combobox id='typed' value='own'><comboitem label='a' selected='true'/></combobox>
        <combobox id='picked' value=''>
            <comboitem label='a' selected='True'/><row label='b' selected='true'/><comboitem label='c' selected='true'/>
        </combobox>
        <combobox id='none'><comboitem label='a'/></combobox>
        <outlinelistbox id='outline' selected_row='2' value='v'/><listbox id='list' selected_row='3'/>
    </pvguiEvent>)"};
    const char* const cases[][3] = {
        {"typed", "own", ""}, {"picked", "c", ""}, {"none", "", ""},
        {"outline", "", "2"}, {"list", "", ""},    {"absent", "", ""},
    };
    for (const auto& [id, value, row] : cases) {
        EXPECT_EQ(event.GetCtrlValue(event.GetCtrl(id)), value) << id;
        EXPECT_EQ(event.GetSelectedRow(event.GetCtrl(id)), row) << id;
    }
}

TEST(XmlUICtrl, KeepsItsHandlerIdWhileTheCompanionComesAndGoes) {
    XmlDoc document;
    XmlUICtrl button{document.AddElement("button")};
    EXPECT_EQ(button.EnsureEventHandler(ControlEvent::OnClose), "_OnClose");
    button.SetId("go");
    EXPECT_FALSE(button.UpdateEventHandler(ControlEvent::OnPress, "early"));
    EXPECT_EQ(button.EnsureEventHandler(ControlEvent::OnPress, "box"), "go_OnPress");
    EXPECT_EQ(document.ToString(),
              "<button OnClose=\"_OnClose\" id=\"go\" OnPress=\"go_OnPress\" OnPressID=\"box\"/>\n");

    EXPECT_TRUE(button.UpdateEventHandler(ControlEvent::OnPress, "own"));
    EXPECT_EQ(button.EnsureEventHandler(ControlEvent::OnPress), "own");
    EXPECT_EQ(document.ToString(), "<button OnClose=\"_OnClose\" id=\"go\" OnPress=\"own\"/>\n");

    button = XmlNode();
    EXPECT_EQ(button.GetType(), ControlType::None);
    EXPECT_EQ(button.EnsureEventHandler(ControlEvent::OnPress), "");
}

} // namespace

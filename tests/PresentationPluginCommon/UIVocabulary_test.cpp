#include "UIVocabulary.h"

#include <gtest/gtest.h>

namespace {

/// The names of the keys from -1 to `last`, each followed by a comma.
template <typename Key>
std::string namesUpTo(int last) {
    std::string names;
    for (int key = -1; key <= last; ++key) {
        names.append(nameOf(static_cast<Key>(key))).push_back(',');
    }
    return names;
}

TEST(UIVocabulary, KeysHaveTheHostsNames) {
    EXPECT_EQ(namesUpTo<TrayState>(8), ",Error,Attention,NonCompliant,Transition,Neutral,Trusted,Good,Paused,,");
    EXPECT_EQ(namesUpTo<NoticeType>(8), ",setup,popup,update,quit,apilog,refresh_ui,,refresh_approval_wizard_ui,,");
    EXPECT_EQ(namesUpTo<ControlEvent>(9),
              ",OnPress,OnSelect,OnDoubleClick,OnPressEnter,OnOK,OnCancel,OnClose,OnError,OnBrowseEvent,,");
    EXPECT_EQ(namesUpTo<ControlType>(19),
              ",label,button,autosizebutton,checkbox,combobox,popup,textbox,passwordbox,textarea,radiogroup,menuitem,"
              "traystate,progressmeter,closebutton,outlinelistbox,listbox,timer,webbrowser,webbrowser,,");
    EXPECT_EQ(companionOf(ControlEvent::OnOK), "OnOKID");
}

TEST(UIVocabulary, ANameGivesItsFirstKey) {
    EXPECT_EQ(static_cast<int>(keyOf("webbrowser", ControlType::None)), 17);
    EXPECT_EQ(keyOf("", NoticeType::Quit), NoticeType::Quit);
    EXPECT_TRUE(isControlTypeName("label"));
    for (const char* name : {"Label", "labels", "row", ""}) {
        EXPECT_FALSE(isControlTypeName(name)) << name;
    }
}

TEST(UIVocabulary, TrayStatesAreRankedByUrgency) {
    std::string names;
    for (const auto& row : TrayStateMap) {
        names.append(row.name).push_back(' ');
    }
    EXPECT_EQ(names, "Error Attention NonCompliant Transition Paused Neutral Trusted Good ");
}

} // namespace

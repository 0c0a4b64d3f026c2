#include "ControlActionMap.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlActionMap, UngroupedEntriesComeFirstAndThenTheGroupsByName) {
    ControlActionMap map;
    map.Add("id", 3, "b");
    map.Add("id", 9, "a");
    map.Add(std::string("id"), 2, "a");
    map.Add("id", 1, nullptr);
    for (const int code : {1, 2, 3, 34}) {
        EXPECT_EQ(map.Lookup("id"), code);
        map.Remove("id");
    }
}

TEST(ControlActionMap, AGroupIsForgottenAlone) {
    ControlActionMap map;
    map.Add("plain", 7, nullptr);
    map.Add("yes", 27, "popup");
    map.Add("other", 20, "");
    map.Add(nullptr, 1, nullptr);
    map.Remove(nullptr);
    for (const char* group : {"popup", "plain", static_cast<const char*>(nullptr)}) {
        map.RemoveGroup(group);
    }
    EXPECT_EQ(map.Lookup("yes"), 34);
    EXPECT_EQ(map.Lookup("plain"), 7);
    EXPECT_EQ(map.Lookup("other"), 20);
    EXPECT_EQ(map.Lookup(nullptr), 34);

    map.Clear();
    EXPECT_EQ(map.Lookup("plain"), 34);
    EXPECT_EQ(map.Lookup("other"), 34);
}

} // namespace

// The security products and the preferences.
#include "Session.h"

namespace e2e {
namespace {

using testing::ElementsAre;

/// Each field of a product is named like the field, followed by the product's mark.
std::string productList(const std::string& moduleVersion, std::string_view marks) {
    std::vector<std::string> products;
    for (const char mark : marks) {
        std::string& product = products.emplace_back("\x4d");
        for (const std::string field : {"id", "name", "version", "vendor", "vendorId", "kind", "defs", "date"}) {
            product += wire::text(field + mark);
        }
    }
    return wire::frame(wire::kProductList, '\x4f' + wire::text(moduleVersion) + wire::list(products));
}

constexpr char kProductHead[] = R"(pvguiNotice module type=update timestamp
  listbox id=av_as_listbox updaterows=false num_columns=5
    listhead
      listheader label=#473
      listheader label=#474
      listheader label=#476
      listheader label=#477
      listheader label=#478)";

using Panel = Session;

TEST_F(Panel, ListsTheSecurityProducts) {
    start();
    EXPECT_NOTICES(agentSends(productList("4.3", "AB")), complianceRow("stat_id_module_version", "#470", "4.3"), R"(
        pvguiNotice module type=apilog tag=apilog timestamp
          avaslistnotification opswatversion=4.3 itemcount=2
          avasitem name=nameA type=kindA ver=versionA defver=defsA defdate=dateA
          avasitem name=nameB type=kindB ver=versionB defver=defsB defdate=dateB
    )",
                   std::string(kProductHead) + R"(
    listrows
      listrow id=id_avas_row_0
        listitem label=nameA
        listitem label=kindA
        listitem label=versionA
        listitem label=defsA
        listitem label=dateA
      listrow id=id_avas_row_1
        listitem label=nameB
        listitem label=kindB
        listitem label=versionB
        listitem label=defsB
        listitem label=dateB)");
    EXPECT_NOTICES(agentSends(productList("", "")), R"(
        pvguiNotice module type=apilog tag=apilog timestamp
          avaslistnotification opswatversion='' itemcount=0
    )",
                   kProductHead);
}

TEST_F(Panel, ShowsEachPreferenceAsACheckbox) {
    SystemLog log;
    start();
    EXPECT_NOTICES(agentSends(preferenceList({{0, "block", "Old", 0, 1},
                                              {1, "odd", "Odd", 0, 0},
                                              {0, "beep", "Beep", 0, 2},
                                              {0, "block", "Block", 2, 0}}) +
                              preferenceList({})),
                   R"(
        pvguiNotice module type=update timestamp
          preferences
            row
              checkbox id=block label=Block checked=true disabled=false OnPress OnPressID=block
            row
            row
              checkbox id=beep label=Beep checked=false disabled=true OnPress OnPressID=beep
            row
        pvguiNotice module type=update timestamp
          preferences
    )");
    EXPECT_THAT(log.records(),
                testing::Contains("warn constructPreferencesXml: Unexpected preference type received: 1"));
    EXPECT_EQ(press("odd").result, -10);
}

TEST_F(Panel, SendsEveryPreferenceOfAnEvent) {
    SystemLog log;
    start();
    agentSends(preferenceList({{.id = "block"}}));
    const Reaction reaction = hostSends("<?xml version='1.0'?>" + event("block_OnPress", R"(
        <checkbox id='block' checked='true'/> <row checked='true'><checkbox id='nested'/></row> <checkbox id='beep' checked='True'/>
    )"));
    EXPECT_EQ(reaction.result, 0);
    EXPECT_NOTICES(reaction, eventEcho(26), eventLog("preference id=block checked=1"),
                   eventLog("preference id=beep checked=0"));
    EXPECT_THAT(reaction.requests, ElementsAre(test::fromHex("18000000 68000409 57 21 05000000 626c6f636b 03 01000000"),
                                               preferenceAction("beep", 0)));
    EXPECT_THAT(log.records(),
                testing::Contains("error sendPreferenceAction: Unexpected missing id for preference event"));
}

} // namespace
} // namespace e2e

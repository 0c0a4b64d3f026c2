#include "ConfigData.h"

#include "LogCapture.h"
#include "Profile.h"

namespace {

namespace fs = std::filesystem;
using test::setting;
using testing::ElementsAre;
using Number = std::pair<int, int>;
using Text = std::pair<int, std::string>;

constexpr char kUsingProfile[] = "info loadXMLCfgFile: VEXAPostureCFG.xml present. Using it for config";

class Profile : public test::Sandboxed {
protected:
    static Number number(int id) {
        int value = 99;
        const int source = ConfigData().GetConfigData(id, &value);
        return {source, value};
    }

    static Text text(int id, std::string value = "") {
        const int source = ConfigData().GetConfigData(id, value);
        return {source, value};
    }

    test::LogCapture log;
};

TEST_F(Profile, TheBootstrapFileStandsInOnlyForAMissingProfile) {
    EXPECT_EQ(text(14), Text(1, "3"));
    EXPECT_THAT(
        log.take(),
        ElementsAre(
            "warn loadXMLCfgFile: Both VEXAPostureCFG.xml and VEXAPostureBootstrap.xml not present. Using defaults"));
    EXPECT_EQ(ConfigData().loadXMLCfgFile(), 1);

    const fs::path bootstrap = test::kPostureFolder / "VEXAPostureBootstrap.xml";
    test::writeFile(bootstrap, "<any><TrawlCount>7</TrawlCount><PingArp>1</PingArp></any>");
    log.take();
    EXPECT_EQ(number(14), Number(2, 7));
    EXPECT_THAT(log.take(),
                ElementsAre("info loadXMLCfgFile: VEXAPostureCFG.xml not present. Using bootstrap profile for config"));

    test::writeProfile(setting("TrawlCount", "8") + setting("TrawlCount", "9"));
    EXPECT_EQ(number(14), Number(2, 8));
    EXPECT_EQ(number(1), Number(1, 0));

    fs::remove(test::kProfilePath);
    fs::create_symlink(bootstrap, test::kProfilePath);
    log.take();
    EXPECT_EQ(text(14), Text(1, "3"));
    EXPECT_THAT(log.take(), ElementsAre(kUsingProfile, "warn loadXMLCfgFile: Failed to open file = (" +
                                                           test::kProfilePath.string() + ")"));
    EXPECT_EQ(ConfigData().loadXMLCfgFile(), -1);
}

TEST_F(Profile, WhatIsBrokenGivesItsDefault) {
    test::writeProfile(setting("LogFileSize", setting("inner", "1")) + setting("TrawlCount", "8"));
    EXPECT_EQ(number(14), Number(2, 8));
    EXPECT_THAT(
        log.take(),
        ElementsAre(kUsingProfile, "error loadXMLCfgFile: Trapped on reading a valid parameter in configuration XML"));
    EXPECT_EQ(number(5), Number(1, 5));
    EXPECT_EQ(ConfigData().loadXMLCfgFile(), 0);

    test::writeProfile(setting("TrawlCount", "8") + "<open>");
    log.take();
    EXPECT_EQ(text(14), Text(1, "3"));
    EXPECT_THAT(log.take(), ElementsAre(kUsingProfile, "error loadXMLCfgFile: XML file could not be parsed"));
    EXPECT_EQ(ConfigData().loadXMLCfgFile(), -1);
}

TEST_F(Profile, ANumberIsDigitsThatFit32Bits) {
    for (const auto& [given, value] : {std::pair{" 010\t", 10}, {"0", 0}, {"4294967295", -1}}) {
        test::writeProfile(setting("TrawlCount", given));
        EXPECT_EQ(number(14), Number(2, value)) << given;
    }
    for (const std::string given : {"", "-1", "+1", "1x", "1 2", "0x1", "4294967296", "18446744073709551617"}) {
        test::writeProfile(setting("TrawlCount", given));
        EXPECT_EQ(number(14), Number(1, 3)) << given;
        EXPECT_EQ(
            log.take().back(),
            "warn GetConfigData: The cfg parameter for numeric value TrawlCount was invalid. Using default. (XML was " +
                given + ")");
    }
    EXPECT_EQ(number(43), Number(1, -1));
    EXPECT_EQ(number(46), Number(-1, 0));
}

TEST_F(Profile, OnlyServerListsAreTidied) {
    const std::string list = " a ,\tb,, ";
    test::writeProfile(setting("ServerNameRules", list) + setting("CallHomeList", "a , b,") +
                       setting("StateSyncProbeList", ",") + setting("DiscoveryHost", list) +
                       "<GracePeriodStartTitle/>");
    EXPECT_EQ(text(7), Text(2, "a,b,"));
    EXPECT_EQ(text(13), Text(2, "a,b"));
    EXPECT_EQ(text(39), Text(2, ""));
    EXPECT_EQ(text(4), Text(2, "a ,\tb,,"));
    EXPECT_EQ(text(21, "mine"), Text(1, "Action is required to retain access"));
    EXPECT_EQ(text(22, "mine"), Text(-1, "mine"));
    EXPECT_EQ(text(46), Text(-1, ""));

    std::string raw;
    EXPECT_EQ(ConfigData().GetConfigValue(13, raw), 2);
    EXPECT_EQ(ConfigData().GetConfigValue(14, raw), -1);
    EXPECT_EQ(raw, "a , b,");
}

TEST(ConfigParam, EveryIdHasOneRow) {
    ASSERT_EQ(std::size(ConfigParam), 46U);
    for (int id = 0; id < 46; ++id) {
        EXPECT_EQ(std::ranges::count(ConfigParam, id, &ConfigParamRow::id), 1) << id;
    }
}

} // namespace

#include "AppLog.h"

#include "AppLogCapture.h"
#include "Sandbox.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Pair;
using testing::StartsWith;

constexpr char kPath[] = "/opt/orvent/brolly/debuglogconfig.json";

class CustomConfig : public test::Sandboxed {
protected:
    /// The numbers and levels of the components that are not off.
    static std::map<int, int> raisedLevels() {
        const CAppLogCustomConfig config;
        EXPECT_EQ(config.getConfigurationMap().size(), 25U);
        std::map<int, int> raised;
        for (const auto& [component, level] : config.getConfigurationMap()) {
            if (level != CUST_LOG_LEVEL::Off) {
                raised[static_cast<int>(component)] = static_cast<int>(level);
            }
        }
        return raised;
    }

    test::AppLogCapture log;
};

TEST_F(CustomConfig, WithoutAFileAllIsOff) {
    EXPECT_THAT(raisedLevels(), IsEmpty());
    EXPECT_THAT(log.take(), ElementsAre("info loadConfigurationFromFile: Custom debug logging is disabled. "
                                        "Configuration json file is not present."));
}

TEST_F(CustomConfig, TakesWhatIsValidAndReportsTheRest) {
    test::writeFile(kPath, R"({"vpn_api": 3, "no_such": {"a": [1]}, "certificate": " 3 ", "vpn_api": 2,
                               "vpn_pbr": 1, "vpn_pbr": 4, "vpn_curl": -1})");
    EXPECT_THAT(raisedLevels(), ElementsAre(Pair(13, 2), Pair(26, 3)));
    EXPECT_THAT(
        log.take(),
        ElementsAre(
            "error loadConfigurationFromFile: Skipping entry because of unknown component: no_such.",
            "error loadConfigurationFromFile: Unexpected value for component \"vpn_pbr\". Default value will be used.",
            "error loadConfigurationFromFile: Unexpected value for component \"vpn_curl\". Default value will be used.",
            AllOf(StartsWith("info logConfigurationMap: Custom debug log configuration file found:\n"
                             "vpn_ipsec_ikev2 : 0\nvpn_android_ani : 0\n"),
                  EndsWith("\ncertificate : 3\nvpn_impersonate : 0\n"))));
}

TEST_F(CustomConfig, ADamagedFileHasNoEffectAtAll) {
    const std::string start = R"({"certificate": 3, "vpn_api": )";
    for (const std::string& rest : std::vector<std::string>{"\"x\"}", "1.5}", "1", std::string(1'000'000, '[')}) {
        test::writeFile(kPath, start + rest);
        EXPECT_THAT(raisedLevels(), IsEmpty());
        EXPECT_THAT(log.take(),
                    ElementsAre(StartsWith("error loadConfigurationFromFile: Failed to parse configuration file ("),
                                "error initConfigurationMap: CAppLogCustomConfig::loadConfigurationFromFile gave "
                                "0xFEDE0009 (APPLOGCUSTOMCONFIG_ERROR_UNEXPECTED)"));
    }
    test::writeFile(kPath, start + R"(1, "\")" + std::string(100, '[') + "\": 0}");
    EXPECT_THAT(raisedLevels(), ElementsAre(Pair(13, 1), Pair(26, 3)));
}

TEST_F(CustomConfig, AnEmptyFileIsReportedAsUnreadable) {
    test::writeFile(kPath, "");
    EXPECT_THAT(raisedLevels(), IsEmpty());
    EXPECT_THAT(
        log.take(),
        ElementsAre(
            StartsWith("warn fileIsReadable"),
            "error getConfigurationFileContents: The configuration file for customizing debug logs is empty or is not readable.",
            StartsWith(
                "error loadConfigurationFromFile: CAppLogCustomConfig::getConfigurationFileContents gave 0xFEDE000A"),
            StartsWith("error initConfigurationMap")));
}

using DebugLevels = test::Sandboxed;

TEST_F(DebugLevels, AComponentWantsMessagesUpToItsLevelWhileTheFrameLives) {
    using enum CUST_LOG_COMPONENT;
    const CUST_LOG_COMPONENT unused{14};
    const auto wanting = [&](int level) {
        return CAppLog::IsLogAggVerboseMessage({vpn_curl, certificate, unused, vpn_api}, CUST_LOG_LEVEL{level});
    };
    test::writeFile(kPath, R"({"vpn_api": 2, "certificate": 1})");
    {
        const test::AppLogCapture frame;
        std::filesystem::remove(kPath);
        EXPECT_EQ(wanting(0), "");
        EXPECT_EQ(wanting(1), "certificate vpn_api");
        EXPECT_EQ(wanting(2), "vpn_api");
        EXPECT_EQ(wanting(3), "");
    }
    EXPECT_EQ(wanting(1), "");
    EXPECT_EQ(CAppLog::GetLogLevel(vpn_api), CUST_LOG_LEVEL::Off);
    EXPECT_EQ(CAppLogCustomConfig::getComponentName(unused), "unknown");
}

} // namespace

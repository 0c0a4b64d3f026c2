#include "MiscUtils.h"

#include "BuildSettings.h"
#include "LogCapture.h"
#include "Profile.h"
#include "StoragePath.h"
#include "wk_path.h"

#include <cstring>
#include <future>
#include <sys/wait.h>

namespace {

using test::setting;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

std::vector<std::pair<uint32_t, std::string>> g_heard;

void hear(uint32_t level, const char* text) {
    g_heard.emplace_back(level, text);
}

class LogSetUp : public test::Sandboxed {
protected:
    void TearDown() override { wk_log_free(); }
};

TEST_F(LogSetUp, TheProfileAndTheMarkerNarrowBothMasks) {
    const struct {
        const char* logTrace;
        bool marker;
        uint32_t mask;
    } cases[] = {{"", false, 15},  {"1", false, 31}, {"2", false, 95},
                 {"0", true, 143}, {"1", true, 159}, {"2", true, 223}};
    for (const auto& [logTrace, marker, mask] : cases) {
        test::writeProfile(setting("LogTrace", logTrace));
        if (marker) {
            test::writeFile(test::kUserLogFolder / "debuglogs.json", "");
        }
        ASSERT_EQ(nac_log_init(223, 222, "log", "app"), 0);
        EXPECT_EQ(wk_log_get_syslog_mask(), mask);
        EXPECT_EQ(wk_log_get_file_mask(), mask - 1);
        EXPECT_EQ(IsVerboseLogging(), marker);
    }
}

TEST_F(LogSetUp, GreetsAndLimitsTheFileSize) {
    const std::pair<const char*, uint32_t> limits[] = {
        {"1", 1'048'576}, {"big", 5'242'880}, {"4095", 4'293'918'720}, {"4096", UINT32_MAX}, {"4294967295", UINT32_MAX},
    };
    for (const auto& [megabytes, bytes] : limits) {
        test::writeProfile(setting("LogFileSize", megabytes));
        ASSERT_EQ(nac_log_init(0, 223, "log", "app"), 0);
        EXPECT_EQ(wk_log_get_max_file_size(), bytes) << megabytes;
    }
    const auto lines = test::lines(test::readFile("log"));
    EXPECT_EQ(test::logRecord(lines.at(lines.size() - 2)), "info nac_log_init: hello");
    EXPECT_EQ(test::logRecord(lines.back()),
              std::string("info nac_log_init: version ") + build_settings::kProductVersion);

    EXPECT_EQ(nac_log_init(0, 223, "", "app"), -1);
}

void logForeignLines() {
    ASSERT_EQ(LogInitWith(WK_LEVEL_ALL, hear), 0);
    nac_log_redirect(WK_LEVEL_WARN, "100%s");
    for (const int severity : {0, 1, 2, 3, 7, -1}) {
        const OSQueryLogRecord record{0, 12, severity, "q.cpp", "run", "%s=%d"};
        OSQueryLoggerCallback(&record, "rows", 3);
    }
    const OSQueryLogRecord empty{0, 12, 0, "q.cpp", "run", nullptr};
    OSQueryLoggerCallback(&empty);
}

TEST_F(LogSetUp, ForeignLinesAreSensitive) {
    logForeignLines();
    EXPECT_THAT(g_heard, ElementsAre(Pair(1, "Empty params received from OSQuery log object")));
}

TEST_F(LogSetUp, ForeignLinesKeepTheirTextAndLevel) {
    // This application logs sensitive records plainly.
    ASSERT_EQ(wk_path_init("wardkeep", WK_PATH_LOCATION_HOME), 0);
    logForeignLines();
    const std::string line = "File: q.cpp, Function: run, Line: 12 :: rows=3";
    EXPECT_THAT(g_heard, ElementsAre(Pair(2, "100%s"), Pair(4, line), Pair(16, line), Pair(2, line), Pair(1, line),
                                     Pair(8, line), Pair(8, line), Pair(1, testing::_)));
}

class Predicates : public test::Sandboxed {
protected:
    test::LogCapture log;
};

TEST_F(Predicates, EachSwitchIsOnForItsOwnSettingAndTheValue1Alone) {
    const std::pair<const char*, bool (*)()> switches[] = {
        {"StealthMode", IsStealthMode},
        {"DisableEDRInternetCheck", IsEDRInternetCheckDisabled},
        {"EnableRescanButton", IsRescanButtonEnabled},
        {"DisableUAC", IsUACDisabled},
        {"EnableNonRedirectionFlow", IsNonRedirectionFlowEnabled},
        {"DiscoveryOptimization", IsDiscoveryOptimizationEnabled},
        {"NoCPMatchProbeOtherClusters", IsNoCPMatchProbeOtherClusters},
    };
    for (const auto& [name, isOn] : switches) {
        SCOPED_TRACE(name);
        const bool byDefault = isOn == IsNonRedirectionFlowEnabled;
        for (const auto& [value, on] : {std::pair{"1", true}, {"0", false}, {"2", false}, {"4294967297", byDefault}}) {
            test::writeProfile(setting(name, value));
            EXPECT_EQ(isOn(), on) << value;
        }
    }
    EXPECT_THAT(log.records(), Contains("trace IsStealthMode: Stealth mode is on").Times(1));
    EXPECT_THAT(log.records(), Contains("info IsUACDisabled: Disable the use of UAC incase of admin users.").Times(1));

    test::writeProfile(setting("StealthWithNotification", "1"));
    EXPECT_FALSE(IsStealthWithNotification());
    test::writeProfile(setting("StealthMode", "1"));
    EXPECT_FALSE(IsStealthWithNotification());
    test::writeProfile(setting("StealthWithNotification", "1") + setting("StealthMode", "1"));
    EXPECT_TRUE(IsStealthWithNotification());
    EXPECT_EQ(log.take().back(), "trace IsStealthWithNotification: Stealth with notification  is enabled");
}

TEST_F(Predicates, LimitsAreKept) {
    const auto valuesFor = [](const std::string& text) {
        test::writeProfile(setting("BackupServerLimit", text) + setting("CwaByodProbingInterval", text) +
                           setting("CwaByodMaxTimeout", text) + setting("VlanDetectInterval", text));
        return std::vector<int64_t>{GetBackupServerLimit(), GetCwaByodProbingInterval(), GetCwaByodMaxTimeout(),
                                    GetVlanDetectInterval()};
    };
    EXPECT_THAT(valuesFor(""), ElementsAre(15, 5, 90, 0));
    EXPECT_THAT(valuesFor("49"), ElementsAre(49, 49, 49, 49));
    EXPECT_THAT(valuesFor("60"), ElementsAre(50, 60, 60, 60));
    EXPECT_THAT(valuesFor("900"), ElementsAre(50, 60, 900, 900));
    EXPECT_THAT(valuesFor("4294967295"), ElementsAre(50, 60, 900, -1));
    std::vector<std::string> warnings = log.take();
    std::erase_if(warnings, [](const std::string& record) { return !record.starts_with("warn GetCwa"); });
    EXPECT_THAT(
        warnings,
        ElementsAre(
            "warn GetCwaByodProbingInterval: CwaByodProbingInterval = 900 is greater than CwaByodProbingIntervalLimit",
            "warn GetCwaByodProbingInterval: CwaByodProbingInterval = 4294967295 is greater than CwaByodProbingIntervalLimit",
            "warn GetCwaByodMaxTimeout: CwaByodMaxTimeout = 4294967295 is greater than CwaByodMaxTimeoutLimit"));
}

TEST_F(Predicates, TextSettings) {
    const std::pair<const char*, int> counts[] = {
        {"7", 7},   {"0", 0},        {"-3", -3}, {"", -1},           {"07", -1},
        {"+7", -1}, {"7 times", -1}, {"-0", -1}, {"4294967297", -1},
    };
    for (const auto& [text, count] : counts) {
        test::writeProfile(setting("NoSessionProbeRetryCount", text));
        EXPECT_EQ(GetNoSessionProbeRetryCount(), count) << text;
    }
    EXPECT_EQ(GetServerPublicKeyPem(), "");
    test::writeProfile(setting("PublicKey", "AB\nCD"));
    EXPECT_EQ(GetServerPublicKeyPem(), "-----BEGIN PUBLIC KEY-----\nAB\nCD\n-----END PUBLIC KEY-----\n");
}

using ModuleFiles = Predicates;

TEST_F(ModuleFiles, OnlyTheExactLineSwitchesPVASModeOff) {
    DisablePVASMode();
    EXPECT_TRUE(IsPVASModeEnabled());
    EXPECT_THAT(log.take(), ElementsAre(" DisablePVASMode: PVAS: Error while writting to file",
                                        " IsPVASModeEnabled: PVAS: Could not open PVAS config mode file"));

    const auto path = test::kPostureFolder / "pvasmode.config";
    for (const auto& [content, enabled] : {std::pair{"ASMode=0\nmore", false},
                                           {"", true},
                                           {"ASMode=1", true},
                                           {"ASMode=0\r\n", true},
                                           {"\nASMode=0", true}}) {
        test::writeFile(path, content);
        EXPECT_EQ(IsPVASModeEnabled(), enabled) << content;
    }
    DisablePVASMode();
    EXPECT_EQ(test::readFile(path), "ASMode=0");
    EXPECT_FALSE(IsPVASModeEnabled());
}

TEST_F(ModuleFiles, SwitchingPVASModeOffUnderAFileSizeLimitKeepsTheOldSwitch) {
    const auto path = test::kPostureFolder / "pvasmode.config";
    test::writeFile(path, "ASMode=1");
    const int status = test::childStatus([] {
        test::allowFileSize(4);
        DisablePVASMode();
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
    EXPECT_EQ(test::readFile(path), "ASMode=1");
    EXPECT_EQ(test::shell("ls -A " + test::shellWord(path.parent_path().string())), "pvasmode.config\n");
}

// The first look for the manifest in a process decides where it is, so these two tests rely on CTest giving each
// test a process of its own.
TEST_F(ModuleFiles, TheManifestGivesTheComplianceModulesVersion) {
    EXPECT_EQ(GetInstalledComplianceModuleVersion(), "");
    const char* const cases[][2] = {
        {"<vpn><m version='13.0'/></vpn>", "13.0"},
        {"<vpn><m/><n version='3.1'/></vpn>", ""},
        {"<vpn version='3.1'/>", ""},
        {"<other><m version='3.1'/></other>", ""},
        {"<vpn><m version='3.1'/>", ""},
        {"<?xml version='1.0'?><vpn><!-- c --><any version='3.1.2'/></vpn>", "3.1.2"},
    };
    for (const auto& [manifest, version] : cases) {
        EXPECT_FALSE(IsComplianceModuleV3());
        test::writeFile("/opt/orvent/brolly/PVManifestVEXACompliance.xml", manifest);
        EXPECT_EQ(GetInstalledComplianceModuleVersion(), version) << manifest;
    }
    EXPECT_TRUE(IsComplianceModuleV3());
    EXPECT_EQ(log.take().back(), "debug GetInstalledComplianceModuleVersion: The OPSWAT module version is 3.1.2");

    ASSERT_EQ(wk_path_init("vexaposture", WK_PATH_LOCATION_RESOURCES), 0);
    EXPECT_EQ(GetComplianceManifestPath(), "/opt/orvent/brolly/PVManifestVEXACompliance.xml") << "decided already";
    EXPECT_TRUE(IsComplianceModuleV3());
}

TEST_F(ModuleFiles, TheFirstLookForTheManifestDecidesWhereItIs) {
    ASSERT_EQ(wk_path_init("vexaposture", WK_PATH_LOCATION_RESOURCES), 0);
    const std::string inResources = GetResourcesPath() + "/PVManifestVEXACompliance.xml";
    std::vector<std::future<std::string>> firstLooks;
    for (int i = 0; i < 4; ++i) {
        firstLooks.push_back(std::async(std::launch::async, GetComplianceManifestPath));
    }
    for (std::future<std::string>& path : firstLooks) {
        EXPECT_EQ(path.get(), inResources);
    }
    ASSERT_EQ(wk_path_init("vexaposture", WK_PATH_LOCATION_HOME), 0);
    EXPECT_EQ(GetComplianceManifestPath(), inResources);
}

TEST_F(ModuleFiles, APluginsPathComesFromItsDescription) {
    std::string path = "untouched";
    for (const char* json : {"", "{", "[]", R"({"plugin": 1})", R"({"plugin": {"relative-pathname": 1}})"}) {
        test::writeFile("p.json", json);
        EXPECT_EQ(GetPluginRelativePath("p.json", path), -1) << json;
    }
    EXPECT_THAT(log.take(), IsEmpty());
    for (const char* file : {"", "absent", "/tmp"}) {
        EXPECT_EQ(GetPluginRelativePath(file, path), -1);
    }
    EXPECT_THAT(log.take(), ElementsAre("error GetPluginRelativePath: Invalid parameter",
                                        "error GetPluginRelativePath: File doesn't exist: absent",
                                        "error GetPluginRelativePath: Failed to open file: /tmp"));
    EXPECT_EQ(path, "untouched");

    test::writeFile("p.json", R"({"Plugin": {"Relative-Pathname": "bin/p"}})");
    EXPECT_EQ(GetPluginRelativePath("p.json", path), 0);
    EXPECT_EQ(path, "bin/p");
}

TEST(MiscUtils, FormatsDurations) {
    EXPECT_EQ(FormatDuration(-1), "");
    EXPECT_EQ(FormatDuration(0), "00:00:00");
    EXPECT_EQ(FormatDuration(3723), "01:02:03");
    EXPECT_EQ(FormatDuration(360'059), "100:00:59");
}

TEST(MiscUtils, TheModuleFlagsAreIndependent) {
    const auto flags = [] {
        return GetModuleFlag1() * 1 + GetModuleFlag2() * 2 + GetModuleFlag3() * 4 + GetModuleFlag4() * 8 +
               GetModuleFlag5() * 16;
    };
    int expected = 4;
    int bit = 1;
    for (const auto set : {SetModuleFlag1, SetModuleFlag2, SetModuleFlag3, SetModuleFlag4, SetModuleFlag5}) {
        set((expected & bit) == 0);
        EXPECT_EQ(flags(), expected ^= bit);
        bit *= 2;
    }
}

} // namespace

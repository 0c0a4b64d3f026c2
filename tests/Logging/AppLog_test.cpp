#include "AppLog.h"

#include "AppLogCapture.h"
#include "AppleUnifiedLoggingLogger.h"
#include "Sandbox.h"

#include <thread>

namespace {

using Logging::DebugImportance;
using Logging::Severity;
using testing::_;
using testing::ElementsAre;
using testing::Return;
using testing::StrEq;

using AppLog = test::Sandboxed;

class MockLogger : public ILogger {
public:
    ~MockLogger() override { released(); }

    MOCK_METHOD(uint32_t, Log, (Severity, const char*, const char*, Logging::MessageID, DebugImportance), (override));
    MOCK_METHOD(void, released, ());
};

TEST_F(AppLog, TheBackEndLivesFromTheFirstObjectToTheLast) {
    EXPECT_EQ(CAppLog::UpdateLogger("early"), 0xFE00000A);
    EXPECT_EQ(CAppLog::GetLoggerTypeId(), nullptr);
    EXPECT_EQ(APP_LOG_RETURN_CODE("dropped", GLOBAL_ERROR_UNEXPECTED), 0);

    long result = -1;
    auto* logger = new testing::NiceMock<MockLogger>;
    testing::StrictMock<MockLogger> unused;
    auto first = std::make_unique<CAppLog>(result, "first", logger);
    auto second = std::make_unique<CAppLog>(result, "second", &unused);
    EXPECT_EQ(result, 0);
    first.reset();
    ASSERT_EQ(CAppLog::GetLoggerTypeId(), &typeid(*logger));

    EXPECT_CALL(*logger, released());
    EXPECT_EQ(CAppLog::UpdateLogger("other"), 0);
    EXPECT_EQ(*CAppLog::GetLoggerTypeId(), typeid(CAppleUnifiedLoggingLogger));

    second.reset();
    EXPECT_FALSE(CAppLog::HasLogger());
    EXPECT_EQ(CAppLog::sm_pCustomConfig, nullptr);
    EXPECT_CALL(unused, released());
}

TEST_F(AppLog, TheBackEndGetsTheFilledFormatAndGivesTheResult) {
    long result = 0;
    auto* logger = new testing::NiceMock<MockLogger>;
    const CAppLog frame{result, "test", logger};
    constexpr auto kWarning = DebugImportance::Warning;

    EXPECT_CALL(*logger,
                Log(Severity{7}, StrEq("Function: f\nFile: a.cpp\nLine: 7\n"), StrEq("MID_DEBUG_MESSAGE"), 1, kWarning))
        .WillOnce(Return(0xFE000009));
    EXPECT_EQ(CAppLog::LogDebugMessage("f", "a.cpp", 7, kWarning, nullptr), 0xFE000009);

    EXPECT_CALL(*logger, Log(_,
                             StrEq("Function: f\nFile: a.cpp\nLine: 7\nInvoked Function: g\n"
                                   "Return Code: -33554430 (0xFE000002)\nDescription: given\n100%s"),
                             _, 2, kWarning));
    CAppLog::LogReturnCode("f", "a.cpp", 7, kWarning, "g", 0xFE000002, "given", "%d%s", 100, "%s");

    EXPECT_CALL(*logger, Log(_, StrEq("[CLL=2][vpn_api] a.cpp:7(f) n=1"), _, 3, kWarning));
    CAppLog::LogVerboseMessage("f", "a.cpp", 7, kWarning, "vpn_api", CUST_LOG_LEVEL{2}, "n=%d", 1);

    EXPECT_CALL(*logger,
                Log(Severity{5}, StrEq(std::string(2560, 'x')), StrEq("MID_UNKNOWN"), 0, DebugImportance{'T'}));
    CAppLog::LogMessage(Logging::MID_UNKNOWN, std::string(3000, 'x').c_str());

    EXPECT_CALL(*logger, Log(Severity{7}, StrEq(""), StrEq("UNKNOWN"), 4, kWarning));
    CAppLog::log(4, kWarning, "ignored");
}

TEST_F(AppLog, DescribesACodeByItsNameOrTheSystemsText) {
    test::AppLogCapture log;
    const std::pair<uint32_t, std::string> cases[] = {
        {0, "unknown"},
        {2, "No such file or directory"},
        {0xFDFFFFFF, ""},
        {0xFE000000, "GLOBAL_SUCCESS"},
        {0xFE00000C, "GLOBAL_ERROR_RESOURCE_NOT_ALLOCATED:Attempt to free an unheld resource."},
        {CSTORAGEPATH_ERROR_TEMPPATH_TOO_BIG, "CSTORAGEPATH_ERROR_TEMPPATH_TOO_BIG"},
        {XMLLOCALPVPOLMGR_ERROR_ALREADY_INITIALIZED, "XMLLOCALPVPOLMGR_ERROR_ALREADY_INITIALIZED"},
        {0xFEDE000C, "APPLOGCUSTOMCONFIG_ERROR_CONFIG_FILE_NOT_FOUND"},
        {0xFEDE000E, "APPLOGCUSTOMCONFIG_ERROR_UNKNOWN"},
        {0xFE43FFFF, "FILEWATCHER_ERROR_UNKNOWN"},
        {0xFE6F0005, "DUMMY_ERROR_NOT_IMPLEMENTED"},
        {0xFEFF0009, "MTUADJUSTMENTCACHE_ERROR_UNEXPECTED"},
        {0xFFFFFFFF, "unknown"},
    };
    for (const auto& [code, description] : cases) {
        APP_LOG_RETURN_CODE("g", code);
        EXPECT_THAT(log.take(), ElementsAre(testing::EndsWith(" (" + description + ")"))) << std::hex << code;
    }
    EXPECT_EQ(CAppLog::sm_errorTablesCount, 268U);

    APP_LOG_RETURN_CODE_WITH("g", 0, nullptr, "in its %s", "place");
    EXPECT_THAT(log.take(), ElementsAre("error TestBody: g gave 0x00000000 (in its place)"));
}

TEST_F(AppLog, ThreadsKeepTheirTextsApartWhileOtherObjectsComeAndGo) {
    test::AppLogCapture log;
    const auto logMany = [](char letter) {
        for (int round = 0; round < 100; ++round) {
            long result = 0;
            const CAppLog another{result, "another"};
            APP_LOG_RETURN_CODE_AS("f", "g", GLOBAL_ERROR_BAD_HANDLE, nullptr, "%s", std::string(3000, letter).c_str());
        }
    };
    {
        const std::jthread other{logMany, 'a'};
        logMany('b');
    }
    for (const char letter : {'a', 'b'}) {
        const std::string cut = "error f: g gave 0xFE000003 (GLOBAL_ERROR_BAD_HANDLE) " + std::string(2048, letter);
        EXPECT_EQ(std::ranges::count(log.records(), cut), 100);
    }
}

} // namespace

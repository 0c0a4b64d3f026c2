#include "AppleUnifiedLoggingLogger.h"

#include "AppLog.h"
#include "DatagramSink.h"
#include "Sandbox.h"

#include <optional>

namespace {

using Logging::DebugImportance;
using Logging::Severity;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;

class UnifiedLog : public test::Sandboxed {
protected:
    void prepare() override { journal.emplace("/run/systemd/journal/socket"); }

    /// The value that each record of the journal has for the field `name`.
    std::vector<std::string> field(const std::string& name) {
        std::vector<std::string> values;
        for (const std::string& record : journal->received()) {
            for (const std::string& line : test::lines(record)) {
                if (line.starts_with(name + "=")) {
                    values.push_back(line.substr(name.size() + 1));
                }
            }
        }
        return values;
    }

    std::optional<test::DatagramSink> journal;
};

TEST_F(UnifiedLog, AComponentsRecordsReachTheJournal) {
    test::writeFile("/opt/orvent/brolly/debuglogconfig.json", R"({"vpn_api": 2})");
    long result = -1;
    const CAppLog frame{result, "component"};
    const CUST_LOG_LEVEL level{2};
    const std::string word(900, 'w');
    CAppLog::LogVerboseMessage("f", "a.cpp", 7, DebugImportance::Error,
                               CAppLog::IsLogVerboseMessage(CUST_LOG_COMPONENT::vpn_api, level), level, "%s %s",
                               word.c_str(), word.c_str());
    CAppLog::UpdateLogger("renamed");
    CAppLog::LogMessage(Logging::MID_UNKNOWN, "100%s %{public}s");

    EXPECT_THAT(field("MESSAGE"),
                ElementsAre(MatchesRegex("Function: logConfigurationMap File: .*Logging/AppLogCustomConfig.cpp "
                                         "Line: [0-9]+ Custom debug log configuration file found: .* vpn_api : 2 .*"),
                            "[CLL=2][vpn_api] a.cpp:7(f) " + word + " -->", "<-- " + word, "100%s %{public}s"));
    EXPECT_THAT(field("PRIORITY"), ElementsAre("5", "3", "3", "5"));
    EXPECT_THAT(field("CATEGORY"), ElementsAre("component", "component", "component", "renamed"));
    EXPECT_THAT(field("SUBSYSTEM"), ElementsAreArray(std::vector<std::string>(4, "com.orvent.brolly.vpn")));
}

TEST_F(UnifiedLog, LongTextsAreCutBetweenWordsWhereThereAreAny) {
    const auto x = [](size_t count) { return std::string(count, 'x'); };
    CAppleUnifiedLoggingLogger logger{"test"};
    const auto write = [&](const char* text) {
        return logger.Log(Severity::Debug, text, "", 0, DebugImportance::Trace);
    };
    EXPECT_EQ(write(nullptr), 0xFE000002);
    for (const std::string& text : {x(0), x(500) + "\n" + x(499), x(1500), "a " + x(997) + "\n" + x(999) + " b"}) {
        EXPECT_EQ(write(text.c_str()), 0U);
    }
    EXPECT_THAT(field("MESSAGE"), ElementsAre(x(500) + " " + x(499), x(1000) + " -->", "<-- " + x(500),
                                              "a " + x(997) + " -->", "<-- " + x(999) + " -->", "<-- b"));
}

TEST_F(UnifiedLog, TheImportanceCountsForDebugMessagesOnly) {
    CAppleUnifiedLoggingLogger logger{"test"};
    for (uint32_t severity = 0; severity <= 8; ++severity) {
        logger.Log(Severity{severity}, "text", "", 0, DebugImportance::Error);
    }
    logger.Log(Severity{3}, "text", "", 0, DebugImportance::Information);
    logger.Log(Severity{7}, "text", "", 0, DebugImportance::Warning);
    EXPECT_THAT(field("PRIORITY"), ElementsAreArray({"2", "2", "2", "3", "5", "5", "5", "3", "3", "3", "5"}));
}

TEST_F(UnifiedLog, WithoutALogOfItsOwnItSaysSoAndUsesTheDefault) {
    CAppleUnifiedLoggingLogger{nullptr}.Log(Severity::Notice, "text", "", 0, DebugImportance::Trace);
    EXPECT_THAT(field("MESSAGE"), ElementsAre("Orvent Brolly failed to create custom log object.", "text"));
    EXPECT_THAT(field("PRIORITY"), ElementsAre("2", "5"));
    EXPECT_THAT(field("SUBSYSTEM"), Each(""));
}

} // namespace

#include "AutomatedTRAWLCollector.h"

#include "LogCapture.h"
#include "Profile.h"
#include "SigningAuthority.h"
#include "TrawlUtil.h"
#include "wk_file.h"
#include "wk_path.h"

#include <set>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;
using testing::AnyOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::MatchesRegex;
using testing::StartsWith;

using Collector = CAutomatedTRAWLCollector;

const fs::path kLogs = "/home/tester/.orvent/vexaposture/log";
/// Two levels above this program's folder, as an installation's root is above a plug-in's.
const fs::path kRoot = VEXA_BUILD_DIR;
const fs::path kTool = kRoot / "trawl/trawlcli";
constexpr int kPlugin = 2;

constexpr char kReportArguments[] = R"(printf '%s\n' $$ "$@" > part && mv part report)";

/// The tool's process id and its arguments.
std::vector<std::string> awaitReport() {
    EXPECT_TRUE(test::eventually([] { return fs::exists("report"); }));
    auto report = test::lines(readFile("report"));
    fs::remove("report");
    return report;
}

bool hasChildren() {
    return waitpid(-1, nullptr, WNOHANG) != -1;
}

std::set<std::string> logFolder() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(kLogs)) {
        names.insert(entry.path().filename());
    }
    return names;
}

void setTrawlCount(const std::string& count) {
    test::writeProfile(test::setting("TrawlCount", count));
}

/// Only root can make room for an installation around this program. The tester sits at the console.
class TrawlCollectorAsRoot : public test::Sandboxed {
protected:
    void prepare() override {
        test::mountSmallDisk(kRoot, 256);
        test::logInAtConsole(1000);
        fs::create_directories(kLogs);
        m_authority = test::trustedAuthority();
        install(kTool, kReportArguments);
    }

    void install(const fs::path& tool, const std::string& commands, const test::CertificateTerms& signer = {}) {
        test::writeScript(tool, commands);
        m_authority->issue(signer).sign(tool);
    }

    test::LogCapture m_log;

private:
    std::optional<test::Identity> m_authority;
};

TEST_F(TrawlCollectorAsRoot, ToolGetsTheBundleOfThisLocalMinute) {
    setenv("TZ", "FAR-13:45", 1);
    tzset();
    const auto bundleNow = [] { return kLogs / test::shell("date +AutoTRAWLBundle_%m%d_%H%M.zip | tr -d '\\n'"); };
    for (const bool fromService : {false, true}) {
        SCOPED_TRACE(fromService);
        const std::string earliest = bundleNow();
        EXPECT_EQ(Collector(kPlugin, fromService).Generate(), 0);
        const auto report = awaitReport();
        ASSERT_THAT(report, ElementsAre(testing::_, "-dst", AnyOf(earliest, bundleNow().string())));
        EXPECT_THAT(m_log.take(), Contains("info generateTRAWL: launched TrawlCLI " + report[0]));
    }

    fs::remove(kTool);
    install(kRoot / "tests/trawl/trawlcli", kReportArguments);
    Collector::GenerateNow();
    EXPECT_THAT(awaitReport(), Contains("-dst"));
}

TEST_F(TrawlCollectorAsRoot, RunningToolIsNeitherAwaitedNorOurChild) {
    install(kTool, kReportArguments + std::string("; exec sleep 600"));
    const size_t descriptors = test::openDescriptors();
    for (const bool fromService : {false, true}) {
        ASSERT_EQ(Collector(kPlugin, fromService).Generate(), 0);
        EXPECT_FALSE(hasChildren());
        EXPECT_EQ(kill(std::stoi(awaitReport().at(0)), SIGKILL), 0);
    }
    EXPECT_EQ(test::openDescriptors(), descriptors);
}

TEST_F(TrawlCollectorAsRoot, OldestBundlesByCreationMakeRoom) {
    const std::vector<std::string> old = {"AutoTRAWLBundle.zip", "AutoTRAWLBundle_1231_2359.zip",
                                          "AutoTRAWLBundle5.zip"};
    std::set<std::string> kept = {"AutoTRAWLBundle_1.zip.bak", "MyAutoTRAWLBundle_1.zip", "AutoTRAWLBundle_a.zip",
                                  "AutoTRAWLBundle_1xzip", "AutoTRAWLBundle"};
    for (const std::string& name : kept) {
        writeFile(kLogs / name, "");
    }
    for (const std::string& name : old) {
        writeFile(kLogs.parent_path() / name, "");
    }
    const int64_t then = wk_file_get_birth_time((kLogs.parent_path() / old.back()).c_str());
    if (then < 0) {
        GTEST_SKIP() << "This kernel keeps no creation times in a tmpfs";
    }
    ASSERT_TRUE(test::eventually([&] { return time(nullptr) > then; }));

    // Neither the names, the order of the listing nor the other times tell which are the oldest.
    writeFile(kLogs / *kept.insert("AutoTRAWLBundle_0101_0000.zip").first, "");
    for (const std::string& name : old) {
        fs::rename(kLogs.parent_path() / name, kLogs / name);
        fs::last_write_time(kLogs / name, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }
    writeFile(kLogs / *kept.insert("AutoTRAWLBundle_9.zip").first, "");

    setTrawlCount("6");
    EXPECT_EQ(Collector(kPlugin, Collector::kFromUser).Generate(), 0);
    EXPECT_EQ(logFolder().size(), kept.size() + old.size());
    setTrawlCount("invalid, so 3");
    EXPECT_EQ(Collector(kPlugin, Collector::kFromUser).Generate(), 0);
    EXPECT_EQ(logFolder(), kept);
}

TEST_F(TrawlCollectorAsRoot, SwitchedOffItTouchesNothing) {
    writeFile(kLogs / "AutoTRAWLBundle_1.zip", "");
    const auto expectOff = [] {
        const Collector collector{kPlugin, Collector::kFromUser};
        EXPECT_EQ(collector.Generate(), -11);
        EXPECT_EQ(collector.RunAddonsThenGenerate({{.command = "true"}}), -11);
        Collector::GenerateNow();
        EXPECT_THAT(logFolder(), ElementsAre("AutoTRAWLBundle_1.zip"));
    };
    setTrawlCount("0");
    expectOff();
    setTrawlCount("1");
    ASSERT_EQ(wk_path_init("app", WK_PATH_LOCATION_RESOURCES), 0);
    expectOff();
}

TEST_F(TrawlCollectorAsRoot, TroubleWithTheFolderStopsTheCollection) {
    setTrawlCount("1");
    const Collector collector{kPlugin, Collector::kFromUser};
    EXPECT_EQ(RemoveOldestBundle(), -3);

    fs::create_directory(kLogs / "AutoTRAWLBundle_1.zip");
    EXPECT_EQ(collector.Generate(), -3);
    EXPECT_THAT(m_log.take().back(),
                StartsWith("error RemoveOldestBundle: Failed to remove Trawl file " + kLogs.string() +
                           "/AutoTRAWLBundle_1.zip wk_file_delete failed with: "));

    fs::remove_all(kLogs);
    EXPECT_EQ(collector.Generate(), -3);
    EXPECT_THAT(m_log.take(),
                IsSupersetOf({
                    "error GetExistingTrawlCount: Unable to access AutoTrawlBundle Folder: No such file or directory",
                    "error generateTRAWL: Unable to retrieve existing trawl count",
                }));
}

TEST_F(TrawlCollectorAsRoot, ToolThatIsForeignBrokenOrMissingIsAFailure) {
    const auto expectFailure = [&](const char* reason) {
        SCOPED_TRACE(reason);
        EXPECT_EQ(Collector(kPlugin, Collector::kFromUser).Generate(), -3);
        EXPECT_EQ(m_log.take().back(), "error generateTRAWL: Failed to launch process TrawlCLI");
        EXPECT_EQ(Collector(kPlugin, Collector::kFromService).Generate(), -3);
        for (const test::LogPlace& place : m_log.places()) {
            if (place.function == "generateTRAWL") {
                EXPECT_THAT(place, test::LiesInItsFunction());
            }
        }
        EXPECT_THAT(m_log.take(), IsSupersetOf({"error generateTRAWL: Failed to launch trawlcli process",
                                                "error generateTRAWL: Failed to launch process TrawlCLI"}));
        EXPECT_FALSE(hasChildren());
    };
    fs::permissions(kTool, fs::perms::owner_read);
    expectFailure("not executable");
    fs::remove(kTool);
    expectFailure("missing");
    install(kTool, kReportArguments, {.team = "OTHERTEAM1"});
    expectFailure("another team's");
}

TEST_F(TrawlCollectorAsRoot, LauncherPassesWholeWordsOrNothing) {
    int pid = 0;
    const char* team = build_settings::kTeamIdentifier;
    EXPECT_EQ(LaunchWithSignatureCheck(nullptr, "", team, &pid, 0), -1);
    EXPECT_EQ(LaunchWithSignatureCheck(kTool.c_str(), "", "Someone Else", &pid, 0), -2);
    EXPECT_EQ(LaunchWithSignatureCheck(kTool.c_str(), std::string(2048, 'x').c_str(), team, &pid, 0), -1);

    ASSERT_EQ(LaunchWithSignatureCheck(kTool.c_str(), R"(-dst "/a b/$c")", team, &pid, 0), 0);
    EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
    EXPECT_THAT(awaitReport(), ElementsAre(std::to_string(pid), "-dst", "/a b/$c"));
}

TEST_F(TrawlCollectorAsRoot, AddonsLeaveTheirOutputBeforeTheToolStarts) {
    const Addon apiCall{.command = "call", .type = 1};
    const Addon unknown{.command = "echo never", .type = 5};
    EXPECT_EQ(Collector::executeAddon(apiCall), -3);
    EXPECT_EQ(Collector::executeAddon(unknown), 0);

    const std::string command = "/bin/echo a/b | tr / -; exit 1";
    install(kTool, "set -- " + kLogs.string() + "/*; " + kReportArguments);
    EXPECT_EQ(Collector(kPlugin, Collector::kFromUser).RunAddonsThenGenerate({apiCall, unknown, {.command = command}}),
              0);
    const auto report = awaitReport();
    ASSERT_THAT(report, ElementsAre(testing::_, MatchesRegex(".*/log/TrawlAddon_echo_[0-9]{4}_[0-9]{4}\\.log")));
    EXPECT_EQ(readFile(report[1]), command + "\na-b\n\n");
    EXPECT_EQ(fs::status(report[1]).permissions(), fs::perms(0600));
}

TEST_F(TrawlCollectorAsRoot, AddonLogThatCannotBeSavedIsAFailure) {
    test::mountSmallDisk(kLogs, 4);
    EXPECT_EQ(Collector::executeAddon({.command = "seq 10000"}), -3);
    EXPECT_EQ(m_log.take().back(),
              "error executeAddon: Failed to write to Trawl Addon log file : No space left on device");

    test::logInAtConsole(1000, "greeter");
    EXPECT_EQ(Collector::executeAddon({.command = "true"}), -3);
    EXPECT_EQ(m_log.take().back(),
              "error executeAddon: Failed to open Trawl Addon log file: No such file or directory");
}

} // namespace

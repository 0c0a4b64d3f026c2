#include "StoragePath.h"

#include "LogCapture.h"
#include "Owner.h"
#include "Sandbox.h"
#include "wk_path.h"

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <iostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

using StoragePath = test::Sandboxed;
using StoragePathAsRoot = test::Sandboxed;

const std::string kTesterRoot = "/home/tester/.orvent/vexaposture";

/// A copy of the shared library, loaded from `folder` as it is spelt.
class InstalledLibrary {
public:
    explicit InstalledLibrary(const std::string& folder) {
        static int copies = 0;
        const std::string path = folder + "/lib" + std::to_string(++copies) + ".so";
        test::shell("mkdir -p " + test::shellWord(folder) + " && cp " + test::shellWord(VEXA_LIBRARY) + " " +
                    test::shellWord(path));
        m_library.reset(dlopen(path.c_str(), RTLD_NOW));
    }

    std::string modulePath() const { return call("_Z13GetModulePathB5cxx11v"); }
    std::string rootPath(int type) const { return call("_Z11GetRootPathB5cxx11i", type); }

private:
    template <typename... Arguments>
    std::string call(const char* symbol, Arguments... arguments) const {
        void* function = m_library ? dlsym(m_library.get(), symbol) : nullptr;
        return function ? reinterpret_cast<std::string (*)(Arguments...)>(function)(arguments...) : dlerror();
    }

    Owner<void, dlclose> m_library;
};

TEST_F(StoragePath, RootLiesAboveTheLoadedLibrary) {
    const InstalledLibrary plugin{"/opt/orvent/brolly/bin/plugins"};
    EXPECT_EQ(plugin.modulePath(), "/opt/orvent/brolly/bin/plugins");
    EXPECT_EQ(plugin.rootPath(0), "/opt/orvent/brolly/bin");
    EXPECT_EQ(plugin.rootPath(1), "/opt/orvent/brolly/bin");
    EXPECT_EQ(plugin.rootPath(2), "/opt/orvent/brolly");

    const InstalledLibrary shallow{"/opt"};
    EXPECT_EQ(shallow.rootPath(1), "");
    EXPECT_THROW(shallow.rootPath(2), std::invalid_argument);
}

TEST_F(StoragePath, DotsAtTheEndOfTheLibrarysFolderAreResolved) {
    EXPECT_EQ(InstalledLibrary("/opt/a/x/.").modulePath(), "/opt/a/x");
    EXPECT_EQ(InstalledLibrary("/opt/a/x/..").modulePath(), "/opt/a");
    EXPECT_EQ(InstalledLibrary("/opt/a/x/./../..").modulePath(), "/opt");
}

TEST_F(StoragePath, InstallationFilesLieUnderTheRoot) {
    const fs::path module = fs::canonical("/proc/self/exe").parent_path();
    const fs::path root = module.parent_path().parent_path();
    EXPECT_EQ(GetPluginsPathWithFileName(2, "f"), root / "bin/plugins/f");
    EXPECT_EQ(GetBinPathWithFileName(2, "f"), root / "bin/f");
    EXPECT_EQ(GetLibPathWithFileName(2, "f"), root / "lib/f");
    EXPECT_EQ(GetOpswatPathWithFileName(2, "f"), root / "lib/opswat/f");
    ASSERT_EQ(wk_path_init("app", WK_PATH_LOCATION_RESOURCES), 0);
    EXPECT_EQ(GetOpswatPathWithFileName(2, "f"), module.parent_path() / "Resources/lib/opswat/f");
    EXPECT_EQ(GetTrawlToolPath(2, "none"), "/Applications/Orvent/Orvent Brolly - TRAWL.app/Contents/Resources/none");

    test::LogCapture log;
    EXPECT_EQ(GetOpswatPath(3), "/lib/opswat");
    EXPECT_EQ(GetRootPath(-1), "");
    EXPECT_THAT(log.take(),
                ElementsAre("error GetRootPath: Invalid module type 3", "error GetRootPath: Invalid module type -1"));
}

TEST_F(StoragePath, SurveyApplicationKeepsItsOwnLibraries) {
    ASSERT_EQ(wk_path_init("wardkeep", WK_PATH_LOCATION_RESOURCES), 0);
    EXPECT_EQ(GetOpswatPathWithFileName(2, "f"), "/opt/orvent/wardkeep/lib/f");
}

TEST_F(StoragePath, FixedPlacesAreWhereTheRestOfTheSuiteLooks) {
    EXPECT_EQ(GetPVASModeFilePath(), "/opt/orvent/brolly/vexaposture/pvasmode.config");
    EXPECT_EQ(GetOsqueryPath(), "/opt/orvent/brolly/vexaposture/bin/osqueryi");
    EXPECT_EQ(GetTellwiseModuleDataPath(), "/opt/orvent/brolly/Tellwise/moduledata");
    EXPECT_EQ(GetProgramDataL10nPath(), "/opt/orvent/brolly/l10n");
    EXPECT_EQ(GetAppL10nPath(), "/Applications/Orvent/Orvent Brolly.app/Contents/Resources/l10n");
}

TEST_F(StoragePath, OrdinaryUserGetsTheOwnHomeTree) {
    test::logInAtConsole(0);
    test::LogCapture log;
    EXPECT_EQ(GetDebugLogsConfigPath(), kTesterRoot + "/log/debuglogs.json");
    EXPECT_THAT(log.take(), Contains("error GetLogPath: storage log path " + kTesterRoot + "/log"));
    EXPECT_TRUE(fs::is_directory(kTesterRoot + "/log"));
    EXPECT_EQ(GetLogFolderForUser(), kTesterRoot + "/log");
    EXPECT_EQ(GetUserDataPathWithFileName(""), kTesterRoot + "/");
    EXPECT_EQ(GetUserDataPathWithFileName("f"), kTesterRoot + "/f");
}

TEST_F(StoragePath, HomeTreeThatCannotBeMadeGivesNoPath) {
    test::writeFile("/home/tester/.orvent", "");
    test::LogCapture log;
    EXPECT_EQ(GetLogFolderForUser(), "");
    EXPECT_THAT(log.take(), testing::IsSupersetOf({"error wk_path_set_home_path: path_tree_init/create_path failed",
                                                   "error GetLogPath: Couldn't set home path name"}));
    EXPECT_EQ(GetUserDataPathWithFileName("f"), "");
    EXPECT_EQ(GetDebugLogsConfigPath(), "/debuglogs.json");
}

TEST_F(StoragePathAsRoot, RootGetsTheConsoleUsersFolder) {
    test::logInAtConsole(1000);
    EXPECT_EQ(GetLogFolderForUser(), kTesterRoot + "/log");
    EXPECT_EQ(GetDebugLogsConfigPath(), kTesterRoot + "/log/debuglogs.json");
    EXPECT_EQ(GetUserDataPath(), "/home/tester");
    std::string path = "at ";
    EXPECT_EQ(getUserPathFromService(path), 0);
    EXPECT_EQ(path, "at /home/tester");
    EXPECT_TRUE(fs::is_empty("/home/tester"));
    EXPECT_EQ(GetLogPath(), "/home/root/.orvent/vexaposture/log");
}

TEST_F(StoragePathAsRoot, RootGetsNothingWithNobodyAtTheConsole) {
    test::LogCapture log;
    EXPECT_EQ(GetDebugLogsConfigPath(), "");
    EXPECT_THAT(
        log.take(),
        ElementsAre(StartsWith("error getUserPathFromService: Failed to get the username of the current user: "),
                    "error GetUserDataPathWithFileNameFromService: Couldn't retrieve user directory path"));
    EXPECT_EQ(GetLogFolderForUser(), "");
    EXPECT_EQ(GetUserDataPath(), "");
}

TEST_F(StoragePath, TemporaryAgentsFolderIsRemovedUnlessAgentless) {
    test::writeFile("/tmp/FlickerAgent/sub/file", "");
    test::writeFile("/tmp/Agentless/file", "");
    test::LogCapture log;

    wk_path_set_agentless(1);
    EXPECT_EQ(GetFlickerAgentPath(), "/tmp/Agentless");
    EXPECT_EQ(GetFlickerAgentLogPathWithFileName("f"), "/tmp/AgentlessLogs/f");
    RemoveFlickerAgentFolder();
    EXPECT_TRUE(fs::exists("/tmp/FlickerAgent/sub/file"));

    wk_path_set_agentless(0);
    EXPECT_EQ(GetFlickerAgentLogPathWithFileName("f"), "/tmp/FlickerAgentLogs/f");
    RemoveFlickerAgentFolder();
    RemoveFlickerAgentFolder();
    fs::create_symlink("/tmp/Agentless", "/tmp/FlickerAgent");
    RemoveFlickerAgentFolder();
    EXPECT_TRUE(fs::exists("/tmp/Agentless/file"));
    EXPECT_THAT(log.take(),
                ElementsAre("debug RemoveFlickerAgentFolder: Successfully removed FlickAgent / Agentless directory",
                            "debug RemoveFlickerAgentFolder: FlickAgent / Agentless directory does not Exist ",
                            "error RemoveFlickerAgentFolder: Error removing FlickAgent / Agentless directory"));
}

TEST_F(StoragePath, ProcessPathsArePrinted) {
    const std::string module = fs::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(GetWorkingPathWithFileName("f"), module + "/f");

    testing::internal::CaptureStdout();
    PrintStoragePaths();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GetWorkingPath: " + test::scratchFolder().string() +
                                                          "\nGetModulePath: " + module +
                                                          "\nGetLogPath(): " + kTesterRoot + "/log\n");
}

TEST_F(StoragePath, ProcessPathsAreLostWithoutKillingTheHostWhereStandardOutputHasNoReader) {
    const int status = test::childStatus([] {
        std::fflush(stdout);
        int ends[2] = {};
        test::requireInChild(pipe(ends) == 0 && close(ends[0]) == 0);
        test::requireInChild(dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO);
        std::cout << "held by the host's stream ";
        PrintStoragePaths();
        sigset_t pending;
        test::requireInChild(sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 0);
    });
    EXPECT_EQ(status, 0) << test::describeStatus(status);
}

} // namespace

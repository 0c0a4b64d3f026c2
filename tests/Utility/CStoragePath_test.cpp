#include "CStoragePath.h"

#include "AppLogCapture.h"
#include "InstanceSmartPtr.h"
#include "Sandbox.h"

#include <thread>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(StoragePathInstance, LivesUntilItsLastRelease) {
    EXPECT_EQ(CStoragePath::acquireInstance(), nullptr);
    EXPECT_EQ(CStoragePath::GetAcquisitionCount(), 0U);

    CStoragePath* first = nullptr;
    CStoragePath* second = nullptr;
    long result = 0;
    ASSERT_EQ(CStoragePath::CreateSingletonInstance(first), 0);
    ASSERT_EQ(CStoragePath::CreateSingletonInstance(second), 0);
    EXPECT_EQ(first, second);
    (new CStoragePath(result))->releaseInstance();
    EXPECT_EQ(CStoragePath::GetAcquisitionCount(), 2U);
    first->releaseInstance();
    EXPECT_TRUE(CInstanceSmartPtr<CStoragePath>{});
    second->releaseInstance();
    EXPECT_FALSE(CInstanceSmartPtr<CStoragePath>{});
}

TEST(StoragePathInstance, ThreadsCreateAndReleaseItFreely) {
    std::vector<std::jthread> threads(4);
    for (std::jthread& thread : threads) {
        thread = std::jthread([] {
            for (int i = 0; i < 1000; ++i) {
                CStoragePath* paths = nullptr;
                ASSERT_EQ(CStoragePath::CreateSingletonInstance(paths), 0);
                EXPECT_EQ(
                    CInstanceSmartPtr<CStoragePath> {} -> GetMainPath(), "/opt/orvent/brolly/");
                paths->releaseInstance();
            }
        });
    }
    threads.clear();
    EXPECT_EQ(CStoragePath::sm_pInstance, nullptr);
}

class ClientPaths : public test::Sandboxed {
protected:
    ClientPaths() { CStoragePath::CreateSingletonInstance(paths); }
    ~ClientPaths() override { paths->releaseInstance(); }

    CStoragePath* paths = nullptr;
    test::AppLogCapture log;
};

TEST_F(ClientPaths, MachineFoldersHaveTheirExactSlashes) {
    EXPECT_EQ(paths->GetBinariesPath(), "/opt/orvent/brolly/bin/");
    EXPECT_EQ(paths->GetLibrariesPath(), "/opt/orvent/brolly//lib");
    EXPECT_EQ(paths->GetVpnProfilesPath(VPN_TUNNEL_SCOPE{1}), "/opt/orvent/brolly/vpn/profile/mgmttun");
    EXPECT_EQ(paths->GetVpnProfilesPath(VPN_TUNNEL_SCOPE{2}), "/opt/orvent/brolly/vpn/profile");
    EXPECT_EQ(paths->GetPhoneHomeDataPath(), "/opt/orvent/brolly/Tellwise/moduledata");
    EXPECT_EQ(paths->GetUIResourcesPath(), "/Applications/Orvent/Orvent Brolly.app/Contents/Resources/");
    EXPECT_THAT(log.records(), ElementsAre("warn GetUIResourcesPath: CFBundleGetBundleWithIdentifier returned NULL"));

    std::string temporary;
    EXPECT_EQ(paths->GetOSTempPath(temporary, 4), 0xFE9E000C);
    EXPECT_EQ(temporary, "/tmp/");
    EXPECT_EQ(paths->GetOSTempPath(temporary, 5), 0);
}

TEST_F(ClientPaths, UserFoldersComeFromThePasswordDatabase) {
    const struct {
        bool perUser;
        unsigned subpath;
        const char* user;
        bool noSubpath;
        const char* path;
    } cases[] = {
        {true, 1, "", false, "/home/tester/.vpn/"},
        {true, 2, "root", false, "/home/root/.vexaposture/"},
        {true, 3, "stranger", false, "./.ui/"},
        {true, 0, "", false, "/home/tester/"},
        {true, 4, "", false, "/home/tester/"},
        {true, 1, "", true, "/home/tester/"},
        {false, 1, "", false, "/opt/orvent/brolly/vpn/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths->GetPreferencePath(c.perUser, PreferenceSubpath{c.subpath}, c.user, c.noSubpath), c.path);
    }

    setenv("HOME", "/elsewhere", 1);
    testing::internal::CaptureStdout();
    const std::string logPath = paths->GetUILogPath();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Home directory is /home/tester\n");
    EXPECT_EQ(logPath, "/home/tester/.orvent/vpn/log/");
    unsetenv("HOME");
    EXPECT_EQ(paths->GetUILogPath(), "");
    EXPECT_THAT(log.records(), ElementsAre("warn GetUserProgramDataPath: Error retrieving user pswd struct.",
                                           "warn GetUILogPath: Error retrieving user home."));
}

TEST_F(ClientPaths, DirectoriesAreMadeForAbsolutePathsOnly) {
    const std::string here = test::scratchFolder();
    test::writeFile("file", "");
    fs::create_directory_symlink("a", "link");
    for (const std::string& path : {std::string("//"), std::string("/usr/lib"), here + "//a/b/", here + "/link/c"}) {
        EXPECT_TRUE(MakeSureDirectoryPathExists(path.c_str())) << path;
        EXPECT_TRUE(fs::is_directory(path)) << path;
    }
    EXPECT_TRUE(fs::is_directory("a/c"));
    for (const std::string& path : {std::string(), std::string("relative"), here + "/file", here + "/file/below",
                                    std::string("/usr/read-only")}) {
        EXPECT_FALSE(MakeSureDirectoryPathExists(path.c_str())) << path;
    }
    EXPECT_FALSE(MakeSureDirectoryPathExists(nullptr));
}

} // namespace

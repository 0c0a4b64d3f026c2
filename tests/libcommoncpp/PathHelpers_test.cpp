#include "PathHelpers.h"

#include "Sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing::MatchesRegex;

using TempPath = test::Sandboxed;

TEST(PathHelpers, JoinAndSplitAtTheLastSlash) {
    EXPECT_EQ(JoinPath("b", "a"), "a/b");
    EXPECT_EQ(JoinPath(std::string(5000, 'b'), "a").size(), 4095U);
    EXPECT_EQ(GetDirName("/a/b"), "/a");
    EXPECT_EQ(GetDirName("/file"), "");
    EXPECT_THAT([] { GetDirName("file"); }, testing::ThrowsMessage<std::invalid_argument>(testing::StrEq("file")));

    std::string folder = "/a/b.txt";
    std::string file;
    SplitPath(folder, folder, file);
    SplitPath("no-slash", folder, file);
    EXPECT_EQ(folder, "/a");
    EXPECT_EQ(file, "b.txt");
}

TEST_F(TempPath, NameIsOnlyANameAndFolderIsPrivate) {
    EXPECT_THAT(GetTempFileName(), MatchesRegex("qdx_[a-zA-Z0-9]{6}"));
    EXPECT_NE(GetTempFileName(), GetTempFileName());
    const std::string folder = CreateTempFolder();
    EXPECT_THAT(folder, MatchesRegex("/tmp/pvvexa\\.[a-zA-Z0-9]{6}"));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(test::shell("ls -A"), "") << "a name makes no file";

    // The name is free in the current folder, and the folder is made in /tmp.
    fs::permissions(".", fs::perms::none);
    fs::permissions("/tmp", fs::perms::none);
    EXPECT_THROW(GetTempFileName(), std::runtime_error);
    EXPECT_THROW(CreateTempFolder(), std::runtime_error);
}

} // namespace

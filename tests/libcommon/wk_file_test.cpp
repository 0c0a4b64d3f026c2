#include "wk_directory.h"
#include "wk_file.h"

#include "Sandbox.h"

namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

using File = test::Sandboxed;
using FileAsRoot = test::Sandboxed;

TEST_F(File, ExistenceAndSizeAreThoseOfThePathItself) {
    fs::create_symlink("nowhere", "dangling");
    EXPECT_EQ(wk_file_exists("dangling"), 0);
    EXPECT_EQ(wk_file_get_size("dangling"), 7U);
    EXPECT_EQ(wk_file_exists("nowhere"), -1);

    writeFile("huge", "");
    fs::resize_file("huge", 4'294'967'297);
    EXPECT_EQ(wk_file_get_size("huge"), 1U);

    ASSERT_EQ(wk_directory_create("closed"), 0);
    EXPECT_EQ(fs::status("closed").permissions(), fs::perms::owner_all);
    EXPECT_EQ(wk_directory_exists("closed"), 0);
    EXPECT_EQ(wk_directory_exists("huge"), -1);
    EXPECT_EQ(wk_directory_create("no/parent"), -1);
    fs::permissions("closed", fs::perms::none);
    EXPECT_EQ(wk_file_exists("closed/file"), 13);
}

TEST_F(File, FailedMoveLeavesTheDestination) {
    writeFile("target", "old");
    EXPECT_EQ(wk_file_move("missing", "target"), -1);
    EXPECT_EQ(readFile("target"), "old");

    writeFile("source", "new");
    EXPECT_EQ(wk_file_move("source", "target"), 0);
    EXPECT_EQ(readFile("target"), "new");
    EXPECT_FALSE(fs::exists("source"));
}

TEST_F(File, RemoveTakesTheLinkAndNotItsTarget) {
    writeFile("target", "kept");
    fs::create_symlink("target", "link");
    EXPECT_EQ(wk_file_remove("link"), 0);
    EXPECT_FALSE(fs::is_symlink("link"));
    EXPECT_EQ(readFile("target"), "kept");
}

TEST_F(FileAsRoot, RemoveSparesTheFilesOfRoot) {
    writeFile("file", "kept");
    EXPECT_EQ(wk_file_remove("file"), -1);
    EXPECT_EQ(readFile("file"), "kept");
}

} // namespace

#include "sysutils.h"

#include "AppLogCapture.h"
#include "Sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::readFile;
using test::writeFile;
using testing::ElementsAre;
using testing::IsEmpty;

class TextFile : public test::Sandboxed {
protected:
    test::AppLogCapture log;
};
using TextFileAsRoot = TextFile;

auto entriesIn(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), {});
}

TEST_F(TextFile, InsertsOnceNextToTheFirstLineThatBeginsWithTheMatch) {
    const struct {
        const char *text, *before, *after;
    } cases[] = {
        {"a key\nkey=1\nkey=2\n", "a key\nx\nkey=1\nkey=2\n", "a key\nkey=1\nx\nkey=2\n"},
        {"key \r\n\r\nb", "x\nkey \n\nb", "key \nx\n\nb"},
        {"a\nkey", "a\nx\nkey", "a\nkey\nx\n"},
        {"a", "a\nx\n", "a\nx\n"},
        {"", "x\n", "x\n"},
    };
    for (const auto& [text, before, after] : cases) {
        writeFile("file", text);
        EXPECT_TRUE(SysUtils::InsertIntoFileBeforeMatchingLine("file", "x", "key"));
        EXPECT_EQ(readFile("file"), before);
        writeFile("file", text);
        EXPECT_TRUE(SysUtils::InsertIntoFileAfterMatchingLine("file", "x\0y"s, "key"));
        EXPECT_EQ(readFile("file"), after);
    }
}

TEST_F(TextFile, RemovesEveryEqualLineAndElseLeavesTheFileAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"x\r\na\r\nx \nx\nb", "a\nx \nb"}, {"a\nx", "a\n"}, {"x", ""}, {"xx\r\n", "xx\r\n"}, {"", ""},
    };
    for (const auto& [before, after] : cases) {
        writeFile("file", before);
        EXPECT_EQ(SysUtils::SeachFileForMatchingLine("file", "x"), before != std::string(after));
        EXPECT_TRUE(SysUtils::RemoveFromFileMatchingLine("file", "x"));
        EXPECT_EQ(readFile("file"), after);
    }
    EXPECT_THAT(log.take(), IsEmpty());
}

TEST_F(TextFile, RemovalSucceedsForAMissingFileButNotForAnUnreadableOne) {
    EXPECT_TRUE(SysUtils::RemoveFromFileMatchingLine("file", "x"));
    EXPECT_THAT(log.take(), ElementsAre("error SeachFileForMatchingLine: Failed to open file file"));

    writeFile("folder/file", "x\n");
    EXPECT_FALSE(SysUtils::RemoveFromFileMatchingLine("folder", "x"));
    EXPECT_THAT(log.take(), ElementsAre("error SeachFileForMatchingLine: Failed to inspect all lines in file folder",
                                        "error RemoveFromFileMatchingLine: Failed to fully inspect file folder"));
    fs::permissions("folder/file", fs::perms::owner_write);
    EXPECT_FALSE(SysUtils::RemoveFromFileMatchingLine("folder/file", "x"));
    fs::permissions("folder", fs::perms::none);
    EXPECT_FALSE(SysUtils::RemoveFromFileMatchingLine("folder/file", "x"));
}

TEST_F(TextFile, AppendsAndReadsBack) {
    writeFile("file", " \t\v\f\r\n");
    EXPECT_TRUE(SysUtils::FileHasOnlyWhiteSpace("file"));
    EXPECT_TRUE(SysUtils::AppendLineToFile("file", "."));
    EXPECT_FALSE(SysUtils::FileHasOnlyWhiteSpace("file"));
    EXPECT_EQ(readFile("file"), " \t\v\f\r\n\n.");

    std::vector<std::string> lines{"old"};
    EXPECT_TRUE(SysUtils::ReadTextFile("file", lines));
    EXPECT_THAT(lines, ElementsAre(" \t\v\f", "", "."));
    EXPECT_FALSE(SysUtils::ReadTextFile("missing", lines));
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(TextFile, EachOperationSaysWhyItFailed) {
    std::vector<std::string> lines;
    EXPECT_FALSE(SysUtils::InsertIntoFileAfterMatchingLine("file", "x", ""));
    EXPECT_FALSE(SysUtils::InsertIntoFileAfterMatchingLine(".", "x", "y"));
    EXPECT_FALSE(SysUtils::SetTextFileContents("", "x"));
    EXPECT_FALSE(SysUtils::SetTextFileContents("/dev/full", "x"));
    EXPECT_FALSE(SysUtils::AppendLineToFile("no/file", "x"));
    EXPECT_FALSE(SysUtils::FileHasOnlyWhiteSpace("."));
    EXPECT_FALSE(SysUtils::ReadTextFile("", lines));
    EXPECT_FALSE(SysUtils::ReadTextFile(".", lines));
    EXPECT_THAT(log.take(), ElementsAre("error insertIntoFilePrePostMatchingLine: At least one argument is invalid",
                                        "error insertIntoFilePrePostMatchingLine: Failed to fully inspect file .",
                                        "error SetTextFileContents: File name argument is invalid",
                                        "error SetTextFileContents: Failed to update file /dev/full",
                                        "error AppendLineToFile: Failed to open file no/file",
                                        "error FileHasOnlyWhiteSpace: Failed to inspect all lines in file .",
                                        "error ReadTextFile: Invalid file name",
                                        "error ReadTextFile: Failed to inspect all lines in file ."));
}

TEST_F(TextFile, NewContentsKeepTheLinkAndTheMode) {
    umask(022);
    fs::create_directory("folder");
    fs::create_symlink("folder/file", "link");
    EXPECT_TRUE(SysUtils::SetTextFileContents("link", "the first text"));
    EXPECT_EQ(fs::status("folder/file").permissions(), fs::perms{0644});

    fs::permissions("folder/file", fs::perms{0660});
    EXPECT_TRUE(SysUtils::SetTextFileContents("link", "second\0cut"s));
    EXPECT_TRUE(fs::is_symlink("link"));
    EXPECT_EQ(readFile("folder/file"), "second");
    EXPECT_EQ(fs::status("folder/file").permissions(), fs::perms{0660});
    EXPECT_EQ(entriesIn("folder"), 1);
}

TEST_F(TextFile, ThePermissionsOfTheFileDecideAndNotThoseOfItsFolder) {
    writeFile("folder/file", "old");
    fs::permissions("folder", fs::perms{0500});
    for (const char* text : {"a longer text", "short", ""}) {
        EXPECT_TRUE(SysUtils::SetTextFileContents("folder/file", text));
        EXPECT_EQ(readFile("folder/file"), text);
    }

    writeFile("protected", "old");
    fs::permissions("protected", fs::perms::owner_read);
    EXPECT_FALSE(SysUtils::SetTextFileContents("protected", "new"));
    EXPECT_EQ(readFile("protected"), "old");
    EXPECT_THAT(log.take(), ElementsAre("error SetTextFileContents: Failed to open file protected"));
}

TEST_F(TextFileAsRoot, AFullDiskLosesNothing) {
    test::mountSmallDisk("disk", 16);
    writeFile("disk/file", "old\n");
    const std::string tooMuch(20'000, 'x');

    EXPECT_FALSE(SysUtils::InsertIntoFileBeforeMatchingLine("disk/file", tooMuch, "old"));
    EXPECT_FALSE(SysUtils::AppendLineToFile("disk/file", tooMuch));
    EXPECT_THAT(log.take(), ElementsAre("error SetTextFileContents: Failed to update file disk/file",
                                        "error insertIntoFilePrePostMatchingLine: Failed to update file disk/file",
                                        "error AppendLineToFile: Failed to append to file disk/file"));
    EXPECT_FALSE(SysUtils::SetTextFileContents("disk/new", tooMuch));
    EXPECT_EQ(entriesIn("disk"), 1);

    // Without room for a draft beside it, the file is written in place.
    fs::permissions("disk", fs::perms{0500});
    EXPECT_FALSE(SysUtils::SetTextFileContents("disk/file", tooMuch));
    EXPECT_EQ(readFile("disk/file"), "old\n");
}

} // namespace

#include "StringHelpers.h"

#include <clocale>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

TEST(StringHelpers, SplitKeepsEmptyPiecesAndTokenizeDropsThem) {
    const auto split = [](const std::string& text, const std::string& delimiter) {
        std::list<std::string> pieces;
        SplitString(text, pieces, delimiter);
        return pieces;
    };
    EXPECT_THAT(split(",a,, b,", ","), ElementsAre("", "a", "", " b"));
    EXPECT_THAT(split("a::b:c", "::"), ElementsAre("a", "b:c"));
    EXPECT_THAT(split("", ","), ElementsAre(""));
    EXPECT_THAT(split("a,b", ""), ElementsAre("a,b"));

    std::list<std::string> tokens{"first"};
    TokenizeString(" a ,\tb c\n, ,d", tokens, ',');
    EXPECT_THAT(tokens, ElementsAre("first", "a", "b c", "d"));
}

TEST(StringHelpers, Edits) {
    std::string text = "aaa";
    ReplaceAll(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
    text = " \tx-y_z\n  ";
    TrimString(text);
    RemoveCharacters(text, "_-");
    EXPECT_EQ(text, "xyz\n");
    EXPECT_EQ(EscapeBackslashes(R"(\a\\)"), R"(\\a\\\\)");
    EXPECT_EQ(ToUpperString("aZ1") + ToLowerString("aZ1"), "AZ1az1");
    EXPECT_EQ(CompareStringsNoCase("Path", "PATH"), 0);
    EXPECT_EQ(CompareStringsNoCase("ä", "Ä"), 1);
    EXPECT_EQ(CompareStringsNoCase("a", "ab"), 1);
}

TEST(StringHelpers, MasksEveryClosedPasswordElement) {
    EXPECT_EQ(MaskXmlPasswords("<password>one</password><u>x</u><password></password><password>open"),
              "<password>****</password><u>x</u><password>****</password><password>open");
}

TEST(StringHelpers, Converts) {
    EXPECT_EQ(FormatString("%1000d", 7), std::string(999, ' ') + "7");
    EXPECT_EQ(StringFromBuffer("a\0b\0cd", 5), "abc");
    const std::unique_ptr<char[]> array{CopyToNewCharArray(std::string("a\0b", 3))};
    EXPECT_EQ(std::string(array.get(), 4), std::string("a\0\0\0", 4));

    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    EXPECT_EQ(ToWideString("für"), L"f\u00FCr");
    EXPECT_EQ(ToNarrowString(L"f\u00FCr"), "für");
    EXPECT_EQ(ToWideString("f\xFCr"), L"");
}

TEST(StringHelpers, ParsesTimes) {
    // The result is year, month, day, hour, minute, second, weekday and day of the year, then the unread input.
    const char* const cases[][3] = {
        {"2023:05:07 23:59:58 rest", "%x %T", "123 4 7 23 59 58 0 0| rest"},
        {"12/31/69 07:01:02 pm", "%D %r", "169 11 31 19 1 2 0 0|"},
        {"70 12   am", "%Ey %I %p", "70 0 0 0 0 0 0 0|"},
        {"March Sat 366%", "%B %a %j%", "0 2 0 0 0 0 6 365|"},
        {"20 7 2", "%C %u %U", "100 0 0 0 0 0 0 13|"},
        {"2000 0 1", "%Y %w %W", "100 0 0 0 0 0 0 13|"},
        {"1970 0", "%Y %V", "70 0 0 0 0 0 3 0|"},
        {"5", "%d/%m", "0 0 5 0 0 0 0 0|"},
        {"xq!", "%q", "0 0 0 0 0 0 0 0|!"},
        {"x", "%q", "mismatch"},
        {"Mon", "%A", "mismatch"},
        {"x", "%d", "mismatch"},
        {"UTC", "%Z", "mismatch"},
    };
    for (const auto& [input, format, expected] : cases) {
        tm t{};
        const char* rest = ParseTimeString(input, format, &t);
        EXPECT_EQ(rest ? FormatString("%d %d %d %d %d %d %d %d|%s", t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min,
                                      t.tm_sec, t.tm_wday, t.tm_yday, rest)
                       : "mismatch",
                  expected)
            << input << " by " << format;
    }
}

} // namespace

#include "wk_string.h"

#include "CFRef.h"
#include "LogCapture.h"
#include "Sandbox.h"
#include "wk_list.h"

namespace {

using testing::ElementsAre;
using Texts = std::vector<std::string>;

/// What an editing function makes of `text`.
std::string edited(char* (*edit)(char*), std::string text) {
    const char* result = edit(text.data());
    return result ? result : "(null)";
}

TEST(String, BoundedOperationsCutTerminateAndReport) {
    char four[4] = "xy";
    EXPECT_EQ(wk_strlcpyA(four, nullptr, 4), 0U);
    EXPECT_EQ(wk_strlcpyA(four, "abcdef", 0), 6U);
    EXPECT_STREQ(four, "xy");
    EXPECT_EQ(wk_strlcpyA(four, "abcdef", 4), 3U);
    EXPECT_STREQ(four, "abc");
    EXPECT_EQ(wk_strlcatA(four, "d", 3), 3U) << "no terminator within the size";
    EXPECT_STREQ(four, "abc");

    wk_strlcpyA(four, "ab", 4);
    EXPECT_EQ(wk_strlcatA(four, "cdefgh", 4), 6U);
    EXPECT_STREQ(four, "abc");

    EXPECT_EQ(wk_snprintfA(four, 4, "%s", "uvw"), 3U);
    EXPECT_EQ(wk_snprintfA(four, 4, "%s", "abcdef"), 4U);
    EXPECT_STREQ(four, "abc");
    EXPECT_EQ(wk_snprintf_lenA(four, 4, "%s", "abcdef"), 6U);
    EXPECT_EQ(wk_snprintfA(nullptr, 9, "x"), 9U);

    EXPECT_EQ(wk_strtolowerA(four, "ABCDEF", 4), 0);
    EXPECT_STREQ(four, "abc");
}

TEST(String, QuestionsHaveTheirOwnTruthValues) {
    EXPECT_EQ(wk_string_not_empty("x"), -1);
    EXPECT_EQ(wk_string_not_empty(nullptr), 0);
    EXPECT_EQ(wk_string_is_digits(""), 1);
    EXPECT_EQ(wk_string_is_digits("12a"), 0);
    EXPECT_EQ(wk_string_is_digits(nullptr), 0);
    EXPECT_EQ(wk_string_has_blank("a b"), 1);
    EXPECT_EQ(wk_string_has_blank("a\tb"), 0);
    EXPECT_EQ(wk_strcasecmpA("Ab", "aB"), 0);
    EXPECT_EQ(wk_strncasecmpA("Abc", "aBd", 2), 0);
    EXPECT_EQ(wk_strcasecmpA("a", nullptr), -1);
}

TEST(String, EditsInPlace) {
    EXPECT_EQ(edited(wk_strtrimA, " \ta b\r\n"), "a b");
    EXPECT_EQ(edited(wk_strtrimA, "ärmé"), "rm");
    EXPECT_EQ(edited(wk_strtrimA, " \t"), "(null)");
    EXPECT_EQ(edited(wk_strunquoteA, "\"abc'"), "abc");
    EXPECT_EQ(edited(wk_strunquoteA, "''"), "'");
    EXPECT_EQ(edited(wk_strunquoteA, "'"), "(null)");

    char line[] = "a.b.c\n.\r\n";
    wk_strip_line_end(line);
    wk_strnreplace_char(line, 4, '.', '/');
    EXPECT_STREQ(line, "a/b/c\n.");
}

TEST(String, SplitsCommandLines) {
    const auto split = [](std::string line, int max) {
        char* argv[8];
        int argc = -1;
        const char* leftOver = wk_split_command_line(line.data(), &argc, argv, max);
        Texts words(argv, argv + argc);
        words.push_back(leftOver ? leftOver : "(none)");
        return words;
    };
    EXPECT_THAT(split(R"(a "b c"  d e)", 2), ElementsAre("a", "b c", "d"));
    EXPECT_THAT(split("a\"b c\"d \"\" \"e\tf g", 8), ElementsAre("a", "b c", "d", "e", "f g", "(none)"));
    EXPECT_THAT(split("", 8), ElementsAre("(none)"));

    int argc = -1;
    EXPECT_EQ(wk_split_command_line(nullptr, &argc, nullptr, 0), nullptr);
    EXPECT_EQ(argc, 0);
}

TEST(String, SplitsIntoAListAroundQuotesAndEscapes) {
    std::string text = R"(a,,x='b,\',c\,d,)";
    const Owner<wk_list, wk_list_free> list{wk_string_split_to_list(text.data(), ",", "\\", "'")};
    Texts pieces;
    for (const wk_list* node = wk_list_first(list.get()); node; node = wk_list_next(node)) {
        pieces.emplace_back(static_cast<char*>(node->data));
    }
    EXPECT_THAT(pieces, ElementsAre("a", "", R"(x='b,\')", R"(c\,d)", ""));
}

TEST(String, WideConversionsWantTheExactCount) {
    wchar_t wide[8];
    EXPECT_EQ(wk_mbstowcs(wide, "abc", 3), nullptr);
    EXPECT_STREQ(wk_mbstowcs(wide, "abc", wk_mbstowcs_size("abc")), L"abc");
    char narrow[8];
    EXPECT_STREQ(wk_wcstombs(narrow, L"abc", wk_wcstombs_size(L"abc")), "abc");
    EXPECT_EQ(wk_wcstombs_size(L"\xD800"), 0U);
}

TEST(String, ConvertsCoreFoundationStrings) {
    test::LogCapture log;
    char out[5];
    EXPECT_EQ(wk_CFStringToBuffer(CFSTR("plain text"), out, sizeof out), 0);
    EXPECT_STREQ(out, "plai");
    EXPECT_THAT(log.take(), ElementsAre());

    const CFRef<CFStringRef> accented{CFStringCreateWithCString(kCFAllocatorDefault, "für", kCFStringEncodingUTF8)};
    EXPECT_EQ(wk_CFStringToBuffer(accented.get(), out, 4), -2);
    EXPECT_THAT(log.take(),
                ElementsAre("trace wk_CFStringToCharPtr: CFStringGetCStringPtr() failed. Trying CFStringGetCString().",
                            "error wk_CFStringToCharPtr: CFStringGetCString() failed."));
    EXPECT_STREQ(wk_CFStringToCharPtr(accented.get(), out, 5), "für");

    for (const char* damaged : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\x80", "\xF4\x90\x80\x80", "\xE2\x28\xA1"}) {
        EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, damaged, kCFStringEncodingUTF8), nullptr);
    }
}

} // namespace

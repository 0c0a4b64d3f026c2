#include "StringUtils.h"

#include <fnmatch.h>
#include <gmock/gmock.h>

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::vector<std::string> allWords(std::string_view letters, size_t maxLength) {
    std::vector<std::string> words{""};
    for (size_t index = 0; words[index].size() < maxLength; ++index) {
        for (const char letter : letters) {
            words.push_back(words[index] + letter);
        }
    }
    return words;
}

TEST(StringUtils, WildcardsMatchAsInTheShell) {
    const std::vector<std::string> texts = allWords("ab", 5);
    for (const std::string& pattern : allWords("ab*", 5)) {
        for (const std::string& text : texts) {
            ASSERT_EQ(CStringUtils::compareWithWildStr(text, pattern), fnmatch(pattern.c_str(), text.c_str(), 0) == 0)
                << text << " against " << pattern;
        }
    }
    EXPECT_FALSE(CStringUtils::compareWithWildStr("abcd", "ab*bcd"));
    EXPECT_FALSE(CStringUtils::compareWithWildStr("abc", "a?c"));
}

TEST(StringUtils, TrimsTheEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {" \t\f\v\n\r", ""}, {"\v a b \r\n", "a b"}, {"\xC3\xA0 ", "\xC3\xA0"}, {" a \0 "s, "a \0"s},
    };
    for (auto [text, trimmed] : cases) {
        EXPECT_EQ(CStringUtils::removeLeadingAndTrailingWhitespaces(text), trimmed);
        EXPECT_EQ(CStringUtils::hasAnyNonWhitespace(text), !trimmed.empty());
        EXPECT_EQ(&CStringUtils::removeLeadingAndTrailingWhitespacesNoCopy(text), &text);
        EXPECT_EQ(text, trimmed);
    }
    EXPECT_EQ(CStringUtils::removeLeadingAndTrailingWhitespacesA(" a \0b"s), "a");
    EXPECT_EQ(CStringUtils::removeTrailingWhitespaces(" a \r\n", CStringUtils::kAllWhiteSpace), " a");
    EXPECT_EQ(CStringUtils::removeTrailingWhitespacesA(" a \r\n\0b"s, CStringUtils::kLineEndsOnly), " a ");
}

TEST(StringUtils, ReplacesNothingTwice) {
    EXPECT_EQ(CStringUtils::stringReplace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(CStringUtils::stringReplace("aabb", "ab", ""), "ab");
    EXPECT_EQ(CStringUtils::stringReplace("aaa", "", "x"), "aaa");

    std::string text = "<a b='&lt;'>\"&&";
    CStringUtils::EscapeXML(text);
    EXPECT_EQ(text, "&lt;a b=&apos;&amp;lt;&apos;&gt;&quot;&amp;&amp;");
}

TEST(StringUtils, SplitsLowersAndFormats) {
    EXPECT_THAT(CStringUtils::tokenize("", ','), ElementsAre(""));
    EXPECT_THAT(CStringUtils::tokenize(",a,,b,", ','), ElementsAre("", "a", "", "b", ""));
    EXPECT_EQ(CStringUtils::toLower("Ab\xC3\x84\0C"s), "ab\xC3\x84");
    EXPECT_EQ(CStringUtils::formatString("%02000d", 1), std::string(1023, '0'));
    EXPECT_TRUE(CStringUtils::beginsWith("abc", "ab") && CStringUtils::endsWith("abc", "bc"));
    EXPECT_FALSE(CStringUtils::beginsWith("abc", "bc") || CStringUtils::endsWith("bc", "abc"));
}

template <typename Enum>
std::string names(std::string (*toString)(Enum, bool), std::initializer_list<int> values, bool nameOnly = false) {
    std::string text;
    for (const int value : values) {
        text += toString(static_cast<Enum>(value), nameOnly) + " ";
    }
    return text;
}

TEST(StringUtils, NamesAnyValueOfTheEnumerations) {
    EXPECT_EQ(names(CStringUtils::VpnSessionStateToString, {-1, 4, 9, 10}),
              "UNKNOWN(-1) DISCONNECTED(4) UNDEFINED(9) UNKNOWN(10) ");
    EXPECT_EQ(names(CStringUtils::VpnSessionSubstateToString, {0, 3, 4, 512, 1024, INT_MIN}, true),
              "NORMAL UNKNOWN MT_DISCONNECTED_DISABLED MTU_ADJUSTMENT_PENDING UNKNOWN UNKNOWN ");
    EXPECT_EQ(names(CStringUtils::IpcMessageIdToString, {0, 15, 45, 46}),
              "MESSAGE_TYPE_BITMAP(0) STATE(15) EVENT_NOTIFICATION(45) UNKNOWN(46) ");
    EXPECT_EQ(names(CStringUtils::TunnelScopeToString, {0, 1, 7}), "User(0) Management(1) Undefined(7) ");
}

} // namespace

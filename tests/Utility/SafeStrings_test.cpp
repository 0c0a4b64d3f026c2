#include "EnvVar.h"
#include "SafeStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct Case {
    const char* source;
    size_t size;
    size_t result;
    std::string buffer;
};

void check(size_t (*operation)(char*, const char*, size_t), const std::string& before, const std::vector<Case>& cases) {
    for (const Case& expected : cases) {
        std::string buffer = before;
        EXPECT_EQ(operation(buffer.data(), expected.source, expected.size), expected.result) << expected.buffer;
        EXPECT_EQ(buffer, expected.buffer);
    }
}

TEST(SafeStrings, CopyStaysInsideAndReportsAtMostTheSize) {
    check(safe_strlcpyA, "#####",
          {
              {"abc", 4, 3, "abc\0#"s},
              {"abc", 3, 3, "ab\0##"s},
              {"abcdef", 4, 4, "abc\0#"s},
              {"abc", 1, 1, "\0####"s},
              {"abc", 0, 0, "#####"},
              {nullptr, 4, 0, "#####"},
          });
    EXPECT_EQ(safe_strlcpyA(nullptr, "abcdef", 4), 4U);
}

TEST(SafeStrings, AppendStaysInsideAndLeavesAnUnterminatedBuffer) {
    check(safe_strlcatA, "abc\0###"s,
          {
              {"de", 7, 5, "abcde\0#"s},
              {"de", 5, 5, "abcd\0##"s},
              {"defghijk", 5, 8, "abcd\0##"s},
              {"de", 4, 5, "abc\0###"s},
              {"de", 3, 3, "abc\0###"s},
              {"de", 0, 0, "abc\0###"s},
              {nullptr, 7, 7, "abc\0###"s},
          });
    EXPECT_EQ(safe_strlcatA(nullptr, "de", 7), 7U);
}

TEST(SafeStrings, LengthAndSearchReadNoFurtherThanTheMaximum) {
    const char unterminated[] = {'p', 'a', 't', 'h', '/'};
    EXPECT_EQ(safe_strnlenA(unterminated, 5), 5U);
    EXPECT_EQ(safe_strnlenA(nullptr, 5), 0U);
    EXPECT_EQ(safe_strlcspnA(unterminated, "\\/", 4), nullptr);
    EXPECT_EQ(safe_strlcspnA(unterminated, "\\/", 5), unterminated + 4);
    EXPECT_EQ(safe_strlcspnA("a\0/", "/", 3), nullptr);
    EXPECT_EQ(safe_strlcspnA(nullptr, "/", 3), nullptr);
    EXPECT_EQ(safe_strlcspnA("a/", nullptr, 3), nullptr);
}

TEST(SafeStrings, FormattingReportsWhatItNeededOrTheSize) {
    char buffer[4];
    EXPECT_EQ(safe_snprintfA(buffer, sizeof buffer, "%s", "abcdef"), 6U);
    EXPECT_EQ(safe_snprintfA(buffer, sizeof buffer, nullptr), 4U);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(safe_snprintfA(buffer, sizeof buffer, "%ls", L"\xD800"), 4U);
}

TEST(EnvVar, DropsOneDollarSign) {
    setenv("VEXA_PLAIN", "plain", 1);
    setenv("$VEXA_PLAIN", "marked", 1);
    EXPECT_EQ(EnvVar::Get("VEXA_PLAIN"), "plain");
    EXPECT_EQ(EnvVar::Get("$VEXA_PLAIN"), "plain");
    EXPECT_EQ(EnvVar::Get("$$VEXA_PLAIN"), "marked");
    EXPECT_EQ(EnvVar::Get("$"), "");
    EXPECT_EQ(EnvVar::Get("VEXA_UNSET"), "");
}

} // namespace

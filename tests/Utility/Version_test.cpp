#include "Version.h"

#include <gtest/gtest.h>

namespace {

Version version(const std::string& text) {
    return {text, ".,"};
}

TEST(Version, ReadsAnyText) {
    const std::pair<const char*, const char*> cases[] = {
        {"5.1.17", "5 1 17"}, {"5.1.", "5 1 0"},      {"5..1", "5 0 1"}, {"", "0"},
        {"4,2.7", "4 2 7"},   {"beta.010rc", "0 10"},
    };
    for (const auto& [text, components] : cases) {
        EXPECT_EQ(version(text).ToString(0, " "), components);
    }
    EXPECT_EQ(Version("5.1", "").ToString(0, " "), "5");
    EXPECT_EQ(version("5.1.17").ToString(1, "_"), "1_17");
    EXPECT_EQ(version("5.1.17").ToString(3, "_"), "");
}

TEST(Version, ComparesByNumbers) {
    const struct {
        const char* left;
        const char* right;
        int order;
        bool commonPrefix;
    } cases[] = {
        {"10.0", "9.99", 1, false}, {"1.10", "1.9", 1, false}, {"1.0.0", "1", 0, true},
        {"1.2", "1.2.3", -1, true}, {"", "0.5", -1, true},     {"4294967297", "2", 1, false},
    };
    for (const auto& [left, right, order, commonPrefix] : cases) {
        SCOPED_TRACE(left);
        EXPECT_EQ(version(left).compare(version(right)), order);
        EXPECT_EQ(version(right).compare(version(left)), -order);
        EXPECT_EQ(version(left).HaveCommonPrefix(version(right)), commonPrefix);
        EXPECT_EQ(version(right).HaveCommonPrefix(version(left)), commonPrefix);
    }
}

} // namespace

/*
 * Compares the results of fillArgumentSlots and decodeCharacterReferences with exact texts, odd
 * and malformed input included. The helper filled supplies the arguments "a" and "b" unless a case
 * brings its own, and decoded wraps the decoder, which changes its string in place.
 */
#include "MsgFormatting.h"

#include <gtest/gtest.h>

using namespace std::literals;

namespace {

std::string filled(std::string_view text, const std::vector<std::string_view>& arguments = {"a", "b"}) {
    return fillArgumentSlots(text, arguments);
}

std::string decoded(std::string text) {
    decodeCharacterReferences(text);
    return text;
}

TEST(ArgumentSlots, TakeTheirArguments) {
    // A numbered slot does not move the count of the plain ones: "%2$s %s %s %1$s" gives "b a b
    // a". The character after the width ends a slot, whatever it is, so "%5.2f" pads "a" to five
    // columns and leaves "2f" as text.
    const char* const cases[][2] = {
        {"Copy %s to %s", "Copy a to b"},
        {"Copy %2$s to %1$d", "Copy b to a"},
        {"%u of %d, %s.", "a of b, ."},
        {"%2$s %s %s %1$s", "b a b a"},
        {"%d%%", "ab"},
        {"%s 100%", "a 100%"},
        {"%-5d", "a5d"},
        {"%5.2f", "    a2f"},
        {"%3s|%2s|%2s|", "  a| b|  |"},
        {"%s|%3s", "a|  b"},
        {"%2$3s", "  b"},
        {"at %1", "at a"},
        {"no slot", "no slot"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(filled(text), expected) << text;
    }
    EXPECT_EQ(filled("%s %s", {"%s%n", "b"}), "%s%n b");
    // The first ten arguments can be reached; the eleventh reads as empty by either kind of slot.
    EXPECT_EQ(filled("%s%s%s%s%s%s%s%s%s%s%s|%10$s|%11$s", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "X"}),
              "0123456789|9|");
}

TEST(ArgumentSlots, HostileOnesReadNothing) {
    // The last two numbers are 2^32 + 1 and 2^64 + 1, which would wrap around to slot 1.
    for (const char* slot : {"%99$s", "%0$s", "%$s", "%1$2$s", "%99$9n", "%4294967297$s", "%18446744073709551617$s"}) {
        EXPECT_EQ(filled("<"s + slot + "> %s"), "<> a") << slot;
    }
    EXPECT_EQ(filled("%n%n%n%*d"), "abd");
}

TEST(ArgumentSlots, TheResultIsCut) {
    // The result holds at most 2047 bytes: here "<" and 2046 spaces, below 2000 + 1 + 46.
    EXPECT_EQ(filled("<%99999999999999999999s>%s"), "<" + std::string(2046, ' '));
    const std::string large(2000, 'x');
    EXPECT_EQ(filled("%s-%s-", {large, large}), large + "-" + std::string(46, 'x'));
}

TEST(CharacterReferences, AreDecoded) {
    // Values up to 255 become one byte, larger ones UTF-8, and those that are no character U+FFFD.
    // A decoded character can complete another reference: "&#38;#65;" turns into "&#65;" and then
    // "A".
    const std::string_view cases[][2] = {
        {"&#65;&#x42;-&#X43;&# +68;", "AB-CD"},
        {"&#228;&#xFF;", "\xe4\xff"},
        {"&#256;&#x7FF;&#x800;&#8364;&#xFFFF;", "\u0100\u07ff\u0800€\uffff"},
        {"&#x10000;&#x10FFFF;", "\U00010000\U0010ffff"},
        {"&#xD800;&#x110000;&#99999999999999999999;", "\ufffd\ufffd\ufffd"},
        {"a&#;b", "a\0b"sv},
        {"&#38;#65;", "A"},
        {"&&&#35;35;65;", "A"},
        {"&&#8364;&amp;", "&€&amp;"},
        {"&#65;&#66", "A&#66"},
        {"&#65;&#bad;", "&#65;&#bad;"},
        {"&#65 &#66;", "&#65 &#66;"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(decoded(std::string(text)), expected) << text;
    }
}

} // namespace

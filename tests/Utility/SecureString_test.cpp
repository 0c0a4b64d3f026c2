#include "SecureString.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using Secret = SecureString<std::string>;

/// A short text lies in the object itself, where it can still be looked for after its storage was given up.
struct Storage {
    alignas(Secret) char bytes[sizeof(Secret)] = {};

    bool holds(std::string_view text) const { return std::string_view(bytes, sizeof bytes).find(text) != text.npos; }
};

TEST(SecureString, LeavesNothingBehindWhenDestroyedAssignedOrGrown) {
    const std::function<void(Secret&)> endings[] = {
        [](Secret& secret) {
            secret.~Secret();
            new (&secret) Secret;
        },
        [](Secret& secret) { secret = Secret("x"); },
        [](Secret& secret) { secret += std::string(10, 'x'); },
    };
    for (const auto& end : endings) {
        Storage storage;
        Secret* secret = new (storage.bytes) Secret("pass word:swim");
        ASSERT_TRUE(storage.holds("swim"));
        end(*secret);
        EXPECT_FALSE(storage.holds("swim")) << &end - endings;
        secret->~Secret();
    }
}

TEST(SecureString, GrowsWithHeadroomOnceTheBufferWouldBeFull) {
    Secret secret{std::string(40, 'a')};
    const std::string& held = secret;
    secret += std::string(held.capacity(), 'b');
    const size_t capacity = held.capacity();
    EXPECT_GE(capacity, secret.length() + 256);

    secret += std::string(capacity - secret.length() - 1, 'c');
    EXPECT_EQ(held.capacity(), capacity);
    secret += "d";
    EXPECT_GE(held.capacity(), capacity + 256);
    EXPECT_EQ(held.substr(39, 2) + held.substr(capacity - 2), "abcd");
}

TEST(SecureString, SurvivesBeingItsOwnSource) {
    Secret secret{"abcd"};
    const Secret& same = secret;
    secret = same;
    secret += secret;
    EXPECT_STREQ(secret.c_str(), "abcdabcd");
    secret += secret;
    EXPECT_STREQ(secret.c_str(), "abcdabcdabcdabcd");
}

TEST(SecureString, TakesATextUpToItsNulUnlessGivenALength) {
    Secret counted{"ab\0cd", 5};
    EXPECT_EQ(counted.length(), 5U);
    EXPECT_EQ(Secret(counted).length(), 2U);
    Secret secret{"ab\0cd"s};
    secret += "e\0f"s;
    EXPECT_EQ(static_cast<std::string&>(secret), "abe");
}

TEST(SecureString, WipesTheTextsOfOthersInBothWidths) {
    std::wstring wide(20, L'\x1234');
    const wchar_t* buffer = wide.data();
    SecureString<std::wstring>::Reset(wide);
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(std::wstring(buffer, 20), std::wstring(20, L'\0'));

    wchar_t source[] = L"abc\0d";
    EXPECT_STREQ(SecureString<std::wstring>::GetAndClear(source).c_str(), L"abc");
    EXPECT_EQ(std::wstring(source, 5), L"\0\0\0\0d"s);
    EXPECT_EQ(Secret::GetAndClear(nullptr).length(), 0U);
}

} // namespace

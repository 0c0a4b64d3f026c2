// What the reader and the writer of XML property lists agree on.
#pragma once

#include <string_view>

namespace platform::plist {

/// Reading, writing and releasing a list all recurse, perhaps on a small stack.
constexpr int kMaxDepth = 128;

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kBitsPerDigit = 6;

} // namespace platform::plist

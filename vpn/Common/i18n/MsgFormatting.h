// What is done to a text after its translation. The text comes from a catalog, so nothing in it is trusted.
// [any thread]
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

constexpr size_t kLongestFormattedMessage = 2047;
constexpr size_t kMostMessageArguments = 10;

/// Fills the slots of `text`, and cuts the result at `kLongestFormattedMessage` bytes.
///
/// A slot is "%", any digits and "$" signs, and one more character, which makes no difference: "%d" and even "%%" are
/// slots like "%s". A "%" at the very end is not.
///
///     %s       the first such slot takes the first argument, the second the second
///     %2$s     takes the second argument
///     %5s      takes the argument after that of the slot before it, with blanks in front to make up five bytes
///     %2$5s    both
///
/// Missing arguments are empty. So is a slot that makes no sense, or that asks for one beyond `kMostMessageArguments`.
std::string fillArgumentSlots(std::string_view text, std::span<const std::string_view> arguments);

/// Decodes "&#65;" and "&#x41;", also those that decoding brings about. Numbers up to 255 become one byte, higher ones
/// UTF-8. A single malformed reference leaves all of `text` as it is.
void decodeCharacterReferences(std::string& text);

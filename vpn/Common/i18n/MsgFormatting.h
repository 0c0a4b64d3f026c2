// What is done to a text after its translation. The text comes from a catalog, so nothing in it is trusted.
// [any thread]
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

constexpr size_t kLongestFormattedMessage = 2047;
constexpr size_t kMostMessageArguments = 10;

/// Fills the slots of `text`, which MsgWithArg.h describes, and cuts the result at `kLongestFormattedMessage` bytes.
std::string fillArgumentSlots(std::string_view text, std::span<const std::string_view> arguments);

/// The work of `MsgCatalog::translateHtmlEntities`.
void decodeCharacterReferences(std::string& text);

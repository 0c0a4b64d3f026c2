// Prints a tree as the host reads it: well-formed XML 1.0, whatever its texts hold.
#pragma once

#include "RawXml.h"

#include <string>

/// Appends `node` and its subtree: one element a line, indented with tabs, a line end after each, and an element with
/// no value and no children as an empty-element tag. Names are written as they are.
///
/// Values keep every character that XML can carry. Markup characters become the predefined entities; carriage
/// returns, and in attribute values also tabs and line feeds, become character references, so that a parser gives
/// them back instead of a blank or a line feed. Bytes that are not UTF-8, and U+FFFE and U+FFFF, become U+FFFD.
/// Control characters that XML forbids are dropped.
void printXml(const raw_xml::Node& node, std::string& out);

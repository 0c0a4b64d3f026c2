// Measures how deep a text nests before the recursive parser is let loose on it.
#pragma once

#include <cstddef>
#include <string_view>

/// Whether rapidxml would meet an element more than `limit` levels down; a top-level element is one level down.
/// The answer is exact up to the first place where the text does not parse.
bool nestsDeeperThan(std::string_view text, size_t limit);

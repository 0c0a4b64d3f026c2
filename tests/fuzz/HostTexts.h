// The host's texts for the fuzzers that run a plug-in object.
#pragma once

#include "PluginConstants.h"

#include <cstring>

namespace fuzz {

/// Answers `ITranslator::GetString` for every number with the same text, one that a notice has to escape.
inline int escapingHostText(char* buffer, size_t* length) {
    constexpr char kText[] = "<%s & \"%n'>";
    if (!buffer) {
        *length = sizeof kText;
        return PLUGIN_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, kText, sizeof kText);
    return PLUGIN_SUCCESS;
}

} // namespace fuzz

// The host of the fuzzers that run a plug-in object: it checks every notice, and gives every text.
#pragma once

#include "Fuzzing.h"
#include "PresentationPlugin.h"

#include <cstring>

namespace fuzz {

class Host : public IPresentationCB, public ITranslator {
public:
    /// Makes a finding of a notice that a strict host could not read.
    void NoticeNotification(int /*pluginId*/, const char* xml) override { requireWellFormed(xml); }

    void StopNotification(int /*pluginId*/) override {}

    /// The same text for every number, one that a notice has to escape.
    int GetString(int /*id*/, char* buffer, size_t* length) override {
        constexpr char kText[] = "<%s & \"%n'>";
        if (!buffer) {
            *length = sizeof kText;
            return PLUGIN_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, kText, sizeof kText);
        return PLUGIN_SUCCESS;
    }

    int GetStringEx(int /*id*/, char* /*buffer*/, size_t* /*length*/) override { return PLUGIN_FAILURE; }
};

} // namespace fuzz

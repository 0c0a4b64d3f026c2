// What the fuzzers that run a plug-in object share: a host that checks every notice and gives every text, and the
// agent's end of the link.
#pragma once

#include "Fuzzing.h"
#include "PresentationPlugin.h"
#include "UniqueFd.h"

#include <arpa/inet.h>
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

/// A socket that listens on the loopback `port` as the agent does.
inline UniqueFd listenOn(uint16_t port) {
    UniqueFd listener{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}, {}};
    require(bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                listen(listener.get(), 1) == 0,
            "the agent's port is free");
    return listener;
}

} // namespace fuzz

// One message between the plug-in and the agent.
#pragma once

#include <cstdint>
#include <string>

struct InterModuleMessage {
    /// A `MsgType`, or whatever else the peer sent.
    uint32_t type = 0;
    /// Any bytes; normally one encoded record.
    std::string payload;
};

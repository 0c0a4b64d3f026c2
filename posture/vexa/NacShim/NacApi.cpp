// The agent client.
#include "NacApi.h"

#include "wk_string.h"

#include <array>

const char* LaunchModeName(NACLAUNCHMODE mode) {
    constexpr std::array kNames{"NACLAUNCH_NO_VALUE", "NACLAUNCH_NACAGENT", "NACLAUNCH_WEBAGENT", "NACLAUNCH_DISABLE "};
    if (mode < kNames.size()) {
        return kNames[mode];
    }
    thread_local char unknown[sizeof "Unknown(4294967295)"];
    wk_snprintfA(unknown, sizeof unknown, "Unknown(%u)", mode);
    return unknown;
}

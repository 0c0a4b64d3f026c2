// The posture module's profile, for `Sandboxed` tests.
#pragma once

#include "Sandbox.h"

namespace test {

inline const std::filesystem::path kPostureFolder = "/opt/orvent/brolly/vexaposture";
inline const std::filesystem::path kProfilePath = kPostureFolder / "VEXAPostureCFG.xml";
/// The log folder of the sandbox's user.
inline const std::filesystem::path kUserLogFolder = "/home/tester/.orvent/vexaposture/log";

/// `<name>value</name>`
inline std::string setting(const std::string& name, const std::string& value) {
    return '<' + name + '>' + value + "</" + name + '>';
}

/// Replaces the profile with one that holds these elements.
inline void writeProfile(const std::string& settings) {
    writeFile(kProfilePath, setting("cfg", settings));
}

} // namespace test

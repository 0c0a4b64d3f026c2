// The posture module's profile, and the answers that are taken from it.
#include "Fuzzing.h"

#include "ConfigData.h"
#include "MiscUtils.h"

void fuzz::run(std::string_view input) {
    writeFile("/opt/orvent/brolly/vexaposture/VEXAPostureCFG.xml", input);
    const ConfigData profile;
    for (const ConfigParamRow& row : ConfigParam) {
        std::string text;
        int number = 0;
        require(profile.GetConfigData(row.id, text) != ConfigData::Unknown &&
                    profile.GetConfigData(row.id, &number) != ConfigData::Unknown,
                "every parameter has a value");
    }

    // Each of these reads the file again, so only those that work on their value are here.
    require(GetBackupServerLimit() <= 50 && GetCwaByodMaxTimeout() <= 900, "limits hold");
    GetNoSessionProbeRetryCount();
    GetServerPublicKeyPem();
    IsStealthWithNotification();
}

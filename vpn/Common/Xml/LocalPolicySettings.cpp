// The settings of the local policy file.
#include "LocalPolicySettings.h"

#include "StringUtils.h"

#include <algorithm>
#include <strings.h>

namespace local_policy {

namespace {

using Info = LocalPVPolicyInfo;
using enum LocalPolicySetting::Placement;

// Both arrays hold the same two words and differ only in their order.
constexpr const char* kFalseTrue[] = {"false", "true"};
constexpr const char* kTrueFalse[] = {"true", "false"};
/// In the order of `RestrictTunnelProtocolOption`.
constexpr const char* kProtocols[] = {"false", "TLS", "IPSec"};
// An empty span stands for any value, so the text of these settings is first interpreted when it
// is read.
constexpr std::span<const char* const> kAny;

// The setter is a template argument, so each instance is a plain function that fits
// `Setting::apply`. Its type also picks the setter where a getter has the same name. Only the
// exact text "true" counts: "TRUE" or an empty text stores false, which for an update setting
// withdraws the permission that a new policy grants.
template <void (Info::*Set)(bool)>
void flag(Info& policy, const std::string& text) {
    (policy.*Set)(text == "true");
}

template <CertStoreGroup Group>
void exclude(Info& policy, const std::string& text) {
    // Other text changes nothing, so "false" does not take back an earlier exclusion. Several
    // elements add up: Firefox and PEM files together give the mask 0x8 | 0xC00 = 0xC08.
    if (text == "true") {
        policy.ExcludeCertStores(Group);
    }
}

/// "false", like any name that is no option, cancels the options before it and ends the list.
void restrictCaching(Info& policy, const std::string& text) {
    const auto& names = kRestrictPrefCachingNames;
    // Names take effect one by one, so what precedes an unknown name has already been set when
    // that name clears it. "Credentials,All" sets bits 1 and 5 beside bit 0;
    // "Credentials,other,All" ends with bit 0 alone, as in a new policy.
    for (const std::string& name : CStringUtils::tokenize(text, ',')) {
        // The position in the array becomes the enum value, so names and enumerators must stay in
        // the same order. The comparison is case-sensitive.
        const auto known = std::ranges::find(names, name);
        const auto option = known == names.end() ? RestrictPrefCaching_None
                                                 : static_cast<RestrictPrefCachingOption>(known - names.begin());
        policy.RestrictPrefCaching(option);
        if (option == RestrictPrefCaching_None) {
            return;
        }
    }
}

void restrictProtocols(Info& policy, const std::string& text) {
    for (size_t option = 0; option < std::size(kProtocols); ++option) {
        // Case is ignored here, unlike in the flags: "ipsec" matches index 2 and becomes `Ipsec`.
        // Text that matches no name leaves the earlier choice in place, while "false" sets it back
        // to `None`.
        if (strcasecmp(text.c_str(), kProtocols[option]) == 0) {
            policy.RestrictTunnelProtocols(static_cast<RestrictTunnelProtocolOption>(option));
        }
    }
}

// A new setting needs a row here and, unless its `apply` is null, a function that takes the text.
// Whoever walks the table must test `apply` before calling it, as the first and last rows have
// none. In the update rows the text is passed on as it reads: "true" for
// AllowSoftwareUpdatesFromAnyServer calls `SetSoftwareUpdateLock(true)`, which makes
// `IsSoftwareUpdateAllowed` true.
constexpr Setting kSettings[] = {
    {"fm", kFipsMode, Root, kFalseTrue, nullptr},
    {"bd", "BypassDownloader", Root, kFalseTrue, flag<&Info::BypassDownloader>},
    {"bdl", "BypassDefaultLocalization", Root, kFalseTrue, flag<&Info::BypassDefaultLocalization>},
    {"rswd", "RestrictScriptWebDeploy", Root, kFalseTrue, flag<&Info::RestrictScriptWebDeploy>},
    {"rhwd", "RestrictHelpWebDeploy", Root, kFalseTrue, flag<&Info::RestrictHelpWebDeploy>},
    {"rrwd", "RestrictResourceWebDeploy", Root, kFalseTrue, flag<&Info::RestrictResourceWebDeploy>},
    {"rlwd", "RestrictLocalizationWebDeploy", Root, kFalseTrue, flag<&Info::RestrictLocalizationWebDeploy>},
    {"rwl", "RestrictWebLaunch", Root, kFalseTrue, flag<&Info::RestrictWebLaunchMode>},
    {"sct", "StrictCertificateTrust", Root, kFalseTrue, flag<&Info::StrictCertTrustMode>},
    {"ecc", "EnableCRLCheck", Root, kTrueFalse, flag<&Info::EnableCRLCheck>},
    {"orc", "OCSPRevocation", Root, kFalseTrue, flag<&Info::EnableOCSPRevocation>},
    {"rpc", "RestrictPreferenceCaching", Root, kAny, restrictCaching},
    {"rtp", "RestrictTunnelProtocols", Root, kProtocols, restrictProtocols},
    {"efn", "ExcludeFirefoxNSSCertStore", Root, kFalseTrue, exclude<CertStores_FirefoxNSS>},
    {"epf", "ExcludePemFileCertStore", Root, kFalseTrue, exclude<CertStores_PemFile>},
    {"emn", "ExcludeMacNativeCertStore", Root, kFalseTrue, exclude<CertStores_MacNative>},
    {"ewn", "ExcludeWinNativeCertStore", Root, kFalseTrue, exclude<CertStores_WinNative>},
    {"rsc", "RestrictServerCertStore", Root, kFalseTrue, flag<&Info::SetRestrictServerCertStore>},
    {"upsu", "AllowSoftwareUpdatesFromAnyServer", UpdatePolicy, kTrueFalse, flag<&Info::SetSoftwareUpdateLock>},
    {"upcu", "AllowComplianceModuleUpdatesFromAnyServer", UpdatePolicy, kTrueFalse,
     flag<&Info::SetComplianceModuleSoftwareUpdateLock>},
    {"upvp", "AllowVPNProfileUpdatesFromAnyServer", UpdatePolicy, kTrueFalse, flag<&Info::SetVPNProfileUpdateLock>},
    {"upmv", "AllowManagementVPNProfileUpdatesFromAnyServer", UpdatePolicy, kTrueFalse,
     flag<&Info::SetMgmtVPNProfileUpdateLock>},
    {"upip", "AllowVEXAProfileUpdatesFromAnyServer", UpdatePolicy, kTrueFalse, flag<&Info::SetVEXAProfileUpdateLock>},
    {"upsp", "AllowServiceProfileUpdatesFromAnyServer", UpdatePolicy, kTrueFalse,
     flag<&Info::SetServiceProfileUpdateLock>},
    {"upscr", "AllowScriptUpdatesFromAnyServer", UpdatePolicy, kTrueFalse, flag<&Info::SetScriptUpdateLock>},
    {"uphlp", "AllowHelpUpdatesFromAnyServer", UpdatePolicy, kTrueFalse, flag<&Info::SetHelpUpdateLock>},
    {"upres", "AllowResourceUpdatesFromAnyServer", UpdatePolicy, kTrueFalse, flag<&Info::SetResourceUpdateLock>},
    {"uploc", "AllowLocalizationUpdatesFromAnyServer", UpdatePolicy, kTrueFalse,
     flag<&Info::SetLocalizationUpdateLock>},
    {"upal", kServerList, UpdatePolicy, kAny, nullptr},
};

} // namespace

std::span<const Setting> settings() {
    // The table is a constant with static lifetime, so the span may be kept and can be used even
    // during static initialisation.
    return kSettings;
}

} // namespace local_policy

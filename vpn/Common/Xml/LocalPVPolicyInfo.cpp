// One reading of the local policy file.
#include "LocalPVPolicyInfo.h"

#include "Text.h"

// Keeps the settings of one policy reading in a single struct, with setters that fill it and
// getters that query it; no text is parsed here. Flags, version and tunnel protocol are
// overwritten by each call, while caching options, excluded stores and servers accumulate. An
// object that is used for a second reading therefore needs `Reset` in between. Strict trust and
// the four store checks are worked out when they are read, so the setters may come in any order.
LocalPVPolicyInfo::LocalPVPolicyInfo() = default;

LocalPVPolicyInfo::LocalPVPolicyInfo(const LocalPVPolicyInfo& other) {
    // Going through the assignment gives both kinds of copy the same cut of the version. As the
    // class declares its own copy operations and no moves, moving a policy copies it too.
    LocalPVPolicyInfo::operator=(other);
}

LocalPVPolicyInfo::~LocalPVPolicyInfo() = default;

LocalPVPolicyInfo& LocalPVPolicyInfo::operator=(const LocalPVPolicyInfo& other) {
    m_values = other.m_values;
    // The setter stores the version uncut, so only a copy is shortened: "4.1" followed by a NUL
    // and more text is copied as "4.1".
    m_values.version.resize(platform::upToNul(m_values.version).size());
    return *this;
}

void LocalPVPolicyInfo::Reset() {
    // The member initialisers apply again, so the update flags return to true and the caching
    // option None is set, rather than everything becoming zero.
    m_values = {};
}

void LocalPVPolicyInfo::PVVersion(std::string version) {
    m_values.version = std::move(version);
}

std::string LocalPVPolicyInfo::GetPVVersion() const {
    return m_values.version;
}

// Setter and getter may share a name, since they differ in parameters. The flag is stored without
// inversion, also for the setters named after a lock.
#define DEFINE_FLAG(setter, getter, field)    \
    void LocalPVPolicyInfo::setter(bool on) { \
        m_values.field = on;                  \
    }                                         \
    bool LocalPVPolicyInfo::getter() const {  \
        return m_values.field;                \
    }

DEFINE_FLAG(UseFIPSMode, UseFIPSMode, fipsMode)
DEFINE_FLAG(BypassDownloader, BypassDownloader, bypassDownloader)
DEFINE_FLAG(BypassDefaultLocalization, BypassDefaultLocalization, bypassDefaultLocalization)
DEFINE_FLAG(RestrictScriptWebDeploy, RestrictScriptWebDeploy, restrictScriptWebDeploy)
DEFINE_FLAG(RestrictHelpWebDeploy, RestrictHelpWebDeploy, restrictHelpWebDeploy)
DEFINE_FLAG(RestrictResourceWebDeploy, RestrictResourceWebDeploy, restrictResourceWebDeploy)
DEFINE_FLAG(RestrictLocalizationWebDeploy, RestrictLocalizationWebDeploy, restrictLocalizationWebDeploy)
DEFINE_FLAG(RestrictWebLaunchMode, RestrictWebLaunchMode, restrictWebLaunch)
DEFINE_FLAG(EnableCRLCheck, IsCRLCheckEnabled, crlCheck)
DEFINE_FLAG(EnableOCSPRevocation, IsOCSPRevocationEnabled, ocspRevocation)
DEFINE_FLAG(SetRestrictServerCertStore, IsRestrictServerCertStore, restrictServerCertStore)
DEFINE_FLAG(SetSoftwareUpdateLock, IsSoftwareUpdateAllowed, softwareUpdates)
DEFINE_FLAG(SetComplianceModuleSoftwareUpdateLock, IsComplianceModuleSoftwareUpdateAllowed, complianceModuleUpdates)
DEFINE_FLAG(SetVPNProfileUpdateLock, IsVPNProfileUpdateAllowed, vpnProfileUpdates)
DEFINE_FLAG(SetMgmtVPNProfileUpdateLock, IsMgmtVPNProfileUpdateAllowed, mgmtVpnProfileUpdates)
DEFINE_FLAG(SetVEXAProfileUpdateLock, IsVEXAProfileUpdateAllowed, vexaProfileUpdates)
DEFINE_FLAG(SetServiceProfileUpdateLock, IsServiceProfileUpdateAllowed, serviceProfileUpdates)
DEFINE_FLAG(SetScriptUpdateLock, IsScriptUpdateAllowed, scriptUpdates)
DEFINE_FLAG(SetHelpUpdateLock, IsHelpUpdateAllowed, helpUpdates)
DEFINE_FLAG(SetResourceUpdateLock, IsResourceUpdateAllowed, resourceUpdates)
DEFINE_FLAG(SetLocalizationUpdateLock, IsLocalizationUpdateAllowed, localizationUpdates)

#undef DEFINE_FLAG

void LocalPVPolicyInfo::StrictCertTrustMode(bool on) {
    m_values.strictCertTrust = on;
}

bool LocalPVPolicyInfo::StrictCertTrustMode() const {
    // Turning strict trust off has no visible effect while the store restriction is on; once that
    // is lifted, the flag's own value shows again.
    return m_values.strictCertTrust || m_values.restrictServerCertStore;
}

void LocalPVPolicyInfo::RestrictPrefCaching(RestrictPrefCachingOption option) {
    // None goes on to the code below, which sets its bit again after the reset. Credentials and
    // then None thus leave bit 0 alone.
    if (option == RestrictPrefCaching_None) {
        m_values.prefCaching.reset();
    }
    // `bitset::set` throws for a position outside the set, so a value of 6 or more is ignored
    // here.
    if (option < m_values.prefCaching.size()) {
        m_values.prefCaching.set(option);
    }
}

RestrictPrefCachingOptions LocalPVPolicyInfo::RestrictPrefCaching() const {
    return m_values.prefCaching;
}

std::string LocalPVPolicyInfo::RestrictPrefCachingStr() const {
    std::string names;
    for (size_t option = 0; option < kRestrictPrefCachingNames.size(); ++option) {
        // The set has as many bits as there are names, so the unchecked index stays in range. A
        // new value gives "false", and after Credentials is added, "false,Credentials".
        if (m_values.prefCaching[option]) {
            names.append(names.empty() ? "" : ",").append(kRestrictPrefCachingNames[option]);
        }
    }
    return names;
}

void LocalPVPolicyInfo::RestrictTunnelProtocols(RestrictTunnelProtocolOption option) {
    m_values.tunnelProtocols = option;
}

RestrictTunnelProtocolOption LocalPVPolicyInfo::RestrictTunnelProtocols() const {
    return m_values.tunnelProtocols;
}

void LocalPVPolicyInfo::ExcludeCertStores(std::uint32_t mask) {
    m_values.excludedCertStores |= mask;
}

std::uint32_t LocalPVPolicyInfo::ExcludeCertStores() const {
    return m_values.excludedCertStores;
}

bool LocalPVPolicyInfo::ExcludeFirefoxNSSCertStores() const {
    // One common bit is enough. The groups share no bits, so excluding 0xC00 leaves this false,
    // while 0xC08 makes both this and the PEM check true.
    return (m_values.excludedCertStores & CertStores_FirefoxNSS) != 0;
}

bool LocalPVPolicyInfo::ExcludePemFileCertStores() const {
    return (m_values.excludedCertStores & CertStores_PemFile) != 0;
}

bool LocalPVPolicyInfo::ExcludeMacNativeCertStores() const {
    return (m_values.excludedCertStores & CertStores_MacNative) != 0;
}

bool LocalPVPolicyInfo::ExcludeWinNativeCertStores() const {
    return (m_values.excludedCertStores & CertStores_WinNative) != 0;
}

void LocalPVPolicyInfo::AddToAuthorizedServerList(std::string server) {
    // Order and duplicates are kept.
    m_values.authorizedServers.push_back(std::move(server));
}

const std::list<std::string>& LocalPVPolicyInfo::GetAuthorizedServerList() const {
    // The reference follows later changes: `Reset` empties the list that the caller is looking at.
    return m_values.authorizedServers;
}

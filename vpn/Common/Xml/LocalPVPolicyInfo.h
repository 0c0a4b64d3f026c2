// One reading of the local policy file.
#pragma once

#include "Export.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

/// What must not be cached. The value is the option's bit in `RestrictPrefCachingOptions`.
enum RestrictPrefCachingOption : std::uint32_t {
    RestrictPrefCaching_None,
    RestrictPrefCaching_Credentials,
    RestrictPrefCaching_Thumbprints,
    RestrictPrefCaching_CredentialsAndThumbprints,
    RestrictPrefCaching_AutomaticServerSelection,
    RestrictPrefCaching_All,
};

/// The options' names in the file, in the order of their values.
constexpr auto kRestrictPrefCachingNames = std::to_array<std::string_view>(
    {"false", "Credentials", "Thumbprints", "CredentialsAndThumbprints", "AutomaticServerSelection", "All"});

using RestrictPrefCachingOptions = std::bitset<kRestrictPrefCachingNames.size()>;

/// The only protocol that tunnels may use.
enum class RestrictTunnelProtocolOption : std::uint32_t { None, Tls, Ipsec };

/// The bits of the exclusion mask, by kind of store.
enum CertStoreGroup : std::uint32_t {
    CertStores_FirefoxNSS = 0x8,
    CertStores_PemFile = 0xC00,
    CertStores_MacNative = 0x2104,
    CertStores_WinNative = 0xC3,
};

/// A plain value, for one thread at a time. A new one restricts nothing.
class VEXA_API LocalPVPolicyInfo {
public:
    LocalPVPolicyInfo();
    LocalPVPolicyInfo(const LocalPVPolicyInfo& other);
    virtual ~LocalPVPolicyInfo();
    virtual LocalPVPolicyInfo& operator=(const LocalPVPolicyInfo& other);

    /// Back to the state of a new value.
    void Reset();

    /// The version of the suite that wrote the file.
    void PVVersion(std::string version);
    std::string GetPVVersion() const;

    void UseFIPSMode(bool on);
    bool UseFIPSMode() const;
    void BypassDownloader(bool on);
    bool BypassDownloader() const;
    void BypassDefaultLocalization(bool on);
    bool BypassDefaultLocalization() const;
    void RestrictScriptWebDeploy(bool on);
    bool RestrictScriptWebDeploy() const;
    void RestrictHelpWebDeploy(bool on);
    bool RestrictHelpWebDeploy() const;
    void RestrictResourceWebDeploy(bool on);
    bool RestrictResourceWebDeploy() const;
    void RestrictLocalizationWebDeploy(bool on);
    bool RestrictLocalizationWebDeploy() const;
    void RestrictWebLaunchMode(bool on);
    bool RestrictWebLaunchMode() const;
    void EnableCRLCheck(bool on);
    bool IsCRLCheckEnabled() const;
    void EnableOCSPRevocation(bool on);
    bool IsOCSPRevocationEnabled() const;
    void SetRestrictServerCertStore(bool on);
    bool IsRestrictServerCertStore() const;

    /// The getter is also true while the server certificate store is restricted.
    void StrictCertTrustMode(bool on);
    bool StrictCertTrustMode() const;

    /// `RestrictPrefCaching_None` clears the other options. They in turn leave it set, as it is in a new value.
    void RestrictPrefCaching(RestrictPrefCachingOption option);
    RestrictPrefCachingOptions RestrictPrefCaching() const;
    /// The names of the options that are set, joined by commas.
    std::string RestrictPrefCachingStr() const;

    void RestrictTunnelProtocols(RestrictTunnelProtocolOption option);
    RestrictTunnelProtocolOption RestrictTunnelProtocols() const;

    /// Adds bits of `CertStoreGroup` to the exclusion mask; it never clears one.
    void ExcludeCertStores(std::uint32_t mask);
    std::uint32_t ExcludeCertStores() const;
    /// Whether any store of the kind is excluded.
    bool ExcludeFirefoxNSSCertStores() const;
    bool ExcludePemFileCertStores() const;
    bool ExcludeMacNativeCertStores() const;
    bool ExcludeWinNativeCertStores() const;

    /// Whether any server may send the update, or only an authorised one. Despite their names, the setters take true
    /// for "any server".
    void SetSoftwareUpdateLock(bool on);
    bool IsSoftwareUpdateAllowed() const;
    void SetComplianceModuleSoftwareUpdateLock(bool on);
    bool IsComplianceModuleSoftwareUpdateAllowed() const;
    void SetVPNProfileUpdateLock(bool on);
    bool IsVPNProfileUpdateAllowed() const;
    void SetMgmtVPNProfileUpdateLock(bool on);
    bool IsMgmtVPNProfileUpdateAllowed() const;
    void SetVEXAProfileUpdateLock(bool on);
    bool IsVEXAProfileUpdateAllowed() const;
    void SetServiceProfileUpdateLock(bool on);
    bool IsServiceProfileUpdateAllowed() const;
    void SetScriptUpdateLock(bool on);
    bool IsScriptUpdateAllowed() const;
    void SetHelpUpdateLock(bool on);
    bool IsHelpUpdateAllowed() const;
    void SetResourceUpdateLock(bool on);
    bool IsResourceUpdateAllowed() const;
    void SetLocalizationUpdateLock(bool on);
    bool IsLocalizationUpdateAllowed() const;

    void AddToAuthorizedServerList(std::string server);
    const std::list<std::string>& GetAuthorizedServerList() const;

private:
    struct Values {
        std::string version;
        bool fipsMode = false;
        bool bypassDownloader = false;
        bool bypassDefaultLocalization = false;
        bool restrictScriptWebDeploy = false;
        bool restrictHelpWebDeploy = false;
        bool restrictResourceWebDeploy = false;
        bool restrictLocalizationWebDeploy = false;
        bool restrictWebLaunch = false;
        bool strictCertTrust = false;
        bool crlCheck = false;
        bool ocspRevocation = false;
        RestrictPrefCachingOptions prefCaching{1U << RestrictPrefCaching_None};
        RestrictTunnelProtocolOption tunnelProtocols = RestrictTunnelProtocolOption::None;
        std::uint32_t excludedCertStores = 0;
        bool restrictServerCertStore = false;
        bool softwareUpdates = true;
        bool complianceModuleUpdates = true;
        bool vpnProfileUpdates = true;
        bool mgmtVpnProfileUpdates = true;
        bool vexaProfileUpdates = true;
        bool serviceProfileUpdates = true;
        bool scriptUpdates = true;
        bool helpUpdates = true;
        bool resourceUpdates = true;
        bool localizationUpdates = true;
        std::list<std::string> authorizedServers;
    };

    Values m_values;
};

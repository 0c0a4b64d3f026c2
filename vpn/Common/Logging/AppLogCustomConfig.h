// The debug levels that an administrator gives single components in "debuglogconfig.json".
#pragma once

#include "Export.h"

#include <map>
#include <string>

/// The components, named as in the file.
enum class CUST_LOG_COMPONENT {
    None = 0,
    vpn_ipsec_ikev2 = 1,
    vpn_strap = 2,
    vpn_dtls_mtu = 3,
    vpn_android_ani = 4,
    vpn_pbr = 5,
    skyward_config = 6,
    vpn_network_env = 7,
    vpn_curl = 8,
    vpn_saml = 9,
    vpn_state = 10,
    web_helper = 11,
    pv_local_policy = 12,
    vpn_api = 13,
    pv_profiles = 16,
    shared_access_lock = 17,
    vpn_proxy = 18,
    file_watcher = 19,
    vpn_downloader = 20,
    vpn_ipc = 21,
    virtual_adapter_mgr = 22,
    virtual_adapter_hostbndq = 23,
    virtual_adapter_ntwkbndq = 24,
    vpn_plap = 25,
    certificate = 26,
    vpn_impersonate = 27,
};

/// How much a component says beyond its ordinary records.
enum class CUST_LOG_LEVEL { Off, Low, Medium, High };

/// Reads the file once, when it is made; after that any thread may ask it.
class VEXA_API CAppLogCustomConfig {
public:
    using LevelMap = std::map<CUST_LOG_COMPONENT, CUST_LOG_LEVEL>;

    CAppLogCustomConfig();

    /// The level of every component.
    const LevelMap& getConfigurationMap() const;

    /// Takes the levels from the file, and logs them. After any failure every component is off.
    void initConfigurationMap();
    void logConfigurationMap() const;

    // These return 0 or a code of the module APPLOGCUSTOMCONFIG.

    /// After a failure `levels` holds what was read until then.
    static long loadConfigurationFromFile(LevelMap& levels);
    static long getConfigurationFileContents(std::string& contents);
    static long getConfigurationFilePath(std::string& path);

    /// `None` for a name that is not known.
    static CUST_LOG_COMPONENT getComponentId(const std::string& name);
    /// "unknown" for a number that is not in use.
    static std::string getComponentName(CUST_LOG_COMPONENT component);

private:
    LevelMap m_levels;
};

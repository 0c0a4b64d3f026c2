// Reads the debug levels of the components from their JSON file.
#include "AppLogCustomConfig.h"

#include "AppLog.h"
#include "ReadFile.h"
#include "sysutils.h"

#include <algorithm>
#include <boost/property_tree/json_parser.hpp>
#include <sstream>
#include <stdexcept>

namespace {

// Turns a JSON object of component names and numbers into a map from component to level. The
// constructor runs initConfigurationMap, which has loadConfigurationFromFile seed the map with
// Off, fetch the text and lay the parsed entries over the seed; it then logs the result or puts
// the defaults back. The table kComponents drives the seeding, the name lookups and the order of
// the log. A later call of initConfigurationMap rewrites m_levels without a lock, so it must not
// overlap with readers of the map.
constexpr char kConfigurationPath[] = "/opt/orvent/brolly/debuglogconfig.json";
constexpr int kMaxNesting = 64;

struct Component {
    const char* name;
    CUST_LOG_COMPONENT id;
};

// Making the text and the enumerator from one token keeps them from drifting apart:
// COMPONENT(vpn_pbr) gives the name "vpn_pbr" and the id 5. An enumerator without a row in the
// table below is unknown to the parser, the defaults and the log.
#define COMPONENT(key) (Component{.name = #key, .id = CUST_LOG_COMPONENT::key})

// In the order in which they are logged.
constexpr Component kComponents[] = {
    COMPONENT(vpn_ipsec_ikev2),
    COMPONENT(vpn_android_ani),
    COMPONENT(vpn_pbr),
    COMPONENT(skyward_config),
    COMPONENT(vpn_strap),
    COMPONENT(vpn_network_env),
    COMPONENT(vpn_curl),
    COMPONENT(vpn_dtls_mtu),
    COMPONENT(vpn_saml),
    COMPONENT(vpn_state),
    COMPONENT(web_helper),
    COMPONENT(pv_local_policy),
    COMPONENT(vpn_api),
    COMPONENT(pv_profiles),
    COMPONENT(shared_access_lock),
    COMPONENT(vpn_proxy),
    COMPONENT(file_watcher),
    COMPONENT(vpn_downloader),
    COMPONENT(vpn_ipc),
    COMPONENT(virtual_adapter_mgr),
    COMPONENT(virtual_adapter_hostbndq),
    COMPONENT(virtual_adapter_ntwkbndq),
    COMPONENT(vpn_plap),
    COMPONENT(certificate),
    COMPONENT(vpn_impersonate),
};

CAppLogCustomConfig::LevelMap defaultLevels() {
    CAppLogCustomConfig::LevelMap levels;
    for (const Component& component : kComponents) {
        levels[component.id] = CUST_LOG_LEVEL::Off;
    }
    return levels;
}

// Counts the open brackets outside strings and stops at the 65th level, so closing brackets
// further on cannot bring the depth back under the limit. 64 nested arrays pass, 65 do not.
bool isNestedTooDeeply(std::string_view json) {
    int depth = 0;
    bool inString = false;
    for (size_t at = 0; at < json.size() && depth <= kMaxNesting; ++at) {
        const char character = json[at];
        // The character after a backslash is skipped, so in "a\"[" the inner quote does not end
        // the string and the bracket is not counted.
        if (character == '\\') {
            ++at;
        } else if (character == '"') {
            inString = !inString;
        } else if (!inString) {
            depth += (character == '{' || character == '[') - (character == '}' || character == ']');
        }
    }
    return depth > kMaxNesting;
}

/// Throws unless `json` is well-formed.
boost::property_tree::ptree parse(const std::string& json) {
    // The reader recurses without a limit, and would run out of stack.
    if (isNestedTooDeeply(json)) {
        throw std::runtime_error("nested too deeply");
    }
    std::istringstream input{json};
    boost::property_tree::ptree tree;
    boost::property_tree::read_json(input, tree);
    return tree;
}

} // namespace

CAppLogCustomConfig::CAppLogCustomConfig() {
    initConfigurationMap();
}

const CAppLogCustomConfig::LevelMap& CAppLogCustomConfig::getConfigurationMap() const {
    return m_levels;
}

void CAppLogCustomConfig::initConfigurationMap() {
    const long result = loadConfigurationFromFile(m_levels);
    if (result == 0) {
        logConfigurationMap();
        return;
    }
    // An absent file is an ordinary case that loadConfigurationFromFile has already noted, so it
    // is not recorded as a failed call.
    if (result != APPLOGCUSTOMCONFIG_ERROR_CONFIG_FILE_NOT_FOUND) {
        APP_LOG_RETURN_CODE("CAppLogCustomConfig::loadConfigurationFromFile", result);
    }
    // A load that failed midway may have set some levels already; this drops them.
    m_levels = defaultLevels();
}

void CAppLogCustomConfig::logConfigurationMap() const {
    std::string text;
    // Walks the table because the map is sorted by number: here vpn_android_ani (4) comes second,
    // in the map it would be vpn_strap (2). The call of at() would throw for a missing id, which
    // the seeding rules out.
    for (const auto& [name, id] : kComponents) {
        text.append(name).append(" : ").append(std::to_string(static_cast<int>(m_levels.at(id)))).append("\n");
    }
    APP_LOG_INFO("Custom debug log configuration file found:\n%s", text.c_str());
}

long CAppLogCustomConfig::loadConfigurationFromFile(LevelMap& levels) {
    levels = defaultLevels();
    std::string json;
    const long result = getConfigurationFileContents(json);
    if (result == APPLOGCUSTOMCONFIG_ERROR_CONFIG_FILE_NOT_FOUND) {
        APP_LOG_INFO("Custom debug logging is disabled. Configuration json file is not present.");
    } else if (result != 0) {
        APP_LOG_RETURN_CODE("CAppLogCustomConfig::getConfigurationFileContents", result);
    }
    // An empty text counts as success with every level Off; the parser would throw on it.
    if (result != 0 || json.empty()) {
        return result;
    }

    try {
        // The tree keeps repeated keys in file order, so the last one wins: vpn_api given as 1 and
        // then as 3 ends at High.
        for (const auto& [name, value] : parse(json)) {
            const CUST_LOG_COMPONENT component = getComponentId(name);
            if (component == CUST_LOG_COMPONENT::None) {
                APP_LOG_ERROR("Skipping entry because of unknown component: %s.", name.c_str());
                continue;
            }
            // The tree holds values as text, so 2 and "2" both give Medium. A word or a nested
            // object makes get_value throw, which ends the whole read, while a number out of range
            // costs only its own entry. The enum is based on int, so the cast keeps a value such
            // as 7 intact for the check.
            auto level = static_cast<CUST_LOG_LEVEL>(value.get_value<int>());
            if (level < CUST_LOG_LEVEL::Off || level > CUST_LOG_LEVEL::High) {
                APP_LOG_ERROR("Unexpected value for component \"%s\". Default value will be used.", name.c_str());
                // Set explicitly, since an earlier entry of the same name may have left another
                // level.
                level = CUST_LOG_LEVEL::Off;
            }
            levels[component] = level;
        }
    } catch (const std::exception& error) {
        APP_LOG_ERROR("Failed to parse configuration file (%s).", error.what());
        return APPLOGCUSTOMCONFIG_ERROR_UNEXPECTED;
    }
    return 0;
}

long CAppLogCustomConfig::getConfigurationFileContents(std::string& contents) {
    contents.clear();
    std::string path;
    getConfigurationFilePath(path);
    if (!fileExists(path)) {
        return APPLOGCUSTOMCONFIG_ERROR_CONFIG_FILE_NOT_FOUND;
    }
    if (!fileIsReadable(path)) {
        APP_LOG_ERROR("The configuration file for customizing debug logs is empty or is not readable.");
        return APPLOGCUSTOMCONFIG_ERROR_CONFIG_FILE_NOT_READABLE;
    }
    std::optional<std::string> text = platform::readRegularFile(path);
    if (!text) {
        APP_LOG_ERROR("Unable to open the configuration file for customizing debug logs.");
        return APPLOGCUSTOMCONFIG_ERROR_UNABLE_TO_OPEN_CONFIG_FILE;
    }
    contents = std::move(*text);
    return 0;
}

long CAppLogCustomConfig::getConfigurationFilePath(std::string& path) {
    path = kConfigurationPath;
    return 0;
}

CUST_LOG_COMPONENT CAppLogCustomConfig::getComponentId(const std::string& name) {
    // The name is a std::string, so this compares the text, case included, and not the pointers.
    // "None" has no row and counts as unknown.
    const auto* found = std::ranges::find(kComponents, name, &Component::name);
    return found == std::end(kComponents) ? CUST_LOG_COMPONENT::None : found->id;
}

std::string CAppLogCustomConfig::getComponentName(CUST_LOG_COMPONENT component) {
    const auto* found = std::ranges::find(kComponents, component, &Component::id);
    return found == std::end(kComponents) ? "unknown" : found->name;
}

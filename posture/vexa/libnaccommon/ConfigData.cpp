// Reading the profile and answering from it or from the defaults.
#include "ConfigData.h"

#include "StoragePath.h"
#include "StringHelpers.h"
#include "UniqueFd.h"
#include "XmlMap.h"
#include "wk_file.h"
#include "wk_log.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <utility>

namespace {

std::optional<std::string> findProfile(const WkLogSite& site) {
    std::string path = GetPostureDataPathWithFileName("VEXAPostureCFG.xml");
    if (wk_file_exists(path.c_str()) == WK_SUCCESS) {
        WK_LOG_AT(site, WK_LEVEL_INFO, "VEXAPostureCFG.xml present. Using it for config");
        return path;
    }
    path = GetPostureDataPathWithFileName("VEXAPostureBootstrap.xml");
    if (wk_file_exists(path.c_str()) == WK_SUCCESS) {
        WK_LOG_AT(site, WK_LEVEL_INFO, "VEXAPostureCFG.xml not present. Using bootstrap profile for config");
        return path;
    }
    WK_LOG_AT(site, WK_LEVEL_WARN, "Both VEXAPostureCFG.xml and VEXAPostureBootstrap.xml not present. Using defaults");
    return std::nullopt;
}

std::optional<std::string> readProfile(const WkLogSite& site, const std::string& path) {
    const UniqueFd file{wk_file_open(path.c_str(), O_RDONLY, 0)};
    if (!file) {
        WK_LOG_AT(site, WK_LEVEL_WARN, "Failed to open file = (%s)", path.c_str());
        return std::nullopt;
    }
    const uint32_t size = wk_file_get_size(path.c_str());
    std::string text(size, '\0');
    if (!std::cmp_equal(wk_file_read(file.get(), text.data(), size), size)) {
        WK_LOG_AT(site, WK_LEVEL_WARN, "Error reading file = (%s)", path.c_str());
        return std::nullopt;
    }
    return text;
}

const ConfigParamRow* findParam(int id) {
    const auto* row = std::ranges::find(ConfigParam, id, &ConfigParamRow::id);
    return row == std::end(ConfigParam) ? nullptr : row;
}

bool isCommaList(int id) {
    return id == config::ServerNameRules || id == config::CallHomeList || id == config::StateSyncProbeList;
}

/// `text` is not empty.
std::string withTrimmedEntries(const std::string& text) {
    std::list<std::string> entries;
    SplitString(text, entries, ",");
    std::string list;
    for (std::string& entry : entries) {
        TrimString(entry);
        list.append(entry).push_back(',');
    }
    list.pop_back();
    return list;
}

std::optional<uint32_t> toNumber(const std::string& text) {
    uint32_t number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

} // namespace

ConfigData::ConfigData() {
    loadXMLCfgFile();
}

int ConfigData::loadXMLCfgFile() {
    const auto path = findProfile(__func__);
    if (!path) {
        return NoProfile;
    }
    const auto text = readProfile(__func__, *path);
    if (!text) {
        return LoadFailed;
    }
    XmlMap profile;
    try {
        profile.parse(text->c_str());
    } catch (const XmlMapException&) {
        WK_LOG_ERROR("XML file could not be parsed");
        return LoadFailed;
    }
    for (const ConfigParamRow& row : ConfigParam) {
        if (!profile.hasKey(row.name)) {
            continue;
        }
        try {
            const std::string& value = profile.getValueOrDefault(row.name);
            TrimString(m_mapConfig[row.id] = value);
        } catch (const XmlMapException&) {
            WK_LOG_ERROR("Trapped on reading a valid parameter in configuration XML");
        }
    }
    return Loaded;
}

int ConfigData::GetConfigData(int id, std::string& value) const {
    const int source = GetConfigValue(id, value);
    if (value.empty()) {
        if (const ConfigParamRow* row = findParam(id)) {
            value = row->defaultValue;
            return FromDefault;
        }
    } else if (isCommaList(id)) {
        value = withTrimmedEntries(value);
    }
    return source;
}

int ConfigData::GetConfigData(int id, int* value) const {
    if (!value) {
        return Unknown;
    }
    std::string text;
    GetConfigValue(id, text);
    if (const auto number = toNumber(text)) {
        *value = static_cast<int>(*number);
        return FromProfile;
    }
    const ConfigParamRow* row = findParam(id);
    if (!row) {
        *value = 0;
        return Unknown;
    }
    WK_LOG_WARN("The cfg parameter for numeric value %s was invalid. Using default. (XML was %s)", row->name,
                text.c_str());
    *value = std::atoi(row->defaultValue);
    return FromDefault;
}

int ConfigData::GetConfigValue(int id, std::string& value) const {
    const auto entry = m_mapConfig.find(id);
    if (entry == m_mapConfig.end()) {
        return Unknown;
    }
    value = entry->second;
    return FromProfile;
}

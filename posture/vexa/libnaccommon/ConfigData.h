// The posture module's configuration profile.
#pragma once

#include "ConfigParam.h"
#include "Export.h"

#include <map>
#include <string>

/// The profile as it was at construction. Make one for a query and drop it, so that a changed file takes effect.
/// A profile that is missing or broken gives the defaults.
class VEXA_API ConfigData {
public:
    /// Where a getter's value came from.
    enum Source : int { Unknown = -1, FromDefault = 1, FromProfile = 2 };
    enum LoadResult : int { LoadFailed = -1, Loaded = 0, NoProfile = 1 };

    ConfigData();

    /// Reads VEXAPostureCFG.xml in the posture data folder, or without it VEXAPostureBootstrap.xml.
    /// Returns a LoadResult.
    int loadXMLCfgFile();

    // `id` is a config::Id, and the result a Source.

    /// The text, with the entries of a server list trimmed. When the profile has none, a `value` that is not empty is
    /// kept in place of the default, and the result is Unknown.
    int GetConfigData(int id, std::string& value) const;

    /// The number, if the text is all digits and fits 32 bits without sign; otherwise the default, with a warning.
    /// 0 for an unknown id.
    int GetConfigData(int id, int* value) const;

    /// The profile's text without any default; Unknown leaves `value` untouched.
    int GetConfigValue(int id, std::string& value) const;

private:
    std::map<int, std::string> m_mapConfig;
};

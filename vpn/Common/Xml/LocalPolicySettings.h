// The settings of the local policy file, as one table for the generator and the reader.
#pragma once

#include "XmlLocalPVPolMgr.h"

#include <span>

namespace local_policy {

/// The elements that the manager treats in a way of their own.
constexpr char kFipsMode[] = "FipsMode";
constexpr char kServerList[] = "AuthorizedServerList";

struct Setting {
    const char* abbreviation;
    const char* element;
    LocalPolicySetting::Placement placement;
    /// What the generator accepts; empty for any value.
    std::span<const char* const> allowedValues;
    /// Puts the element's text into effect. Null for the two elements above.
    void (*apply)(LocalPVPolicyInfo& policy, const std::string& text);
};

std::span<const Setting> settings();

} // namespace local_policy

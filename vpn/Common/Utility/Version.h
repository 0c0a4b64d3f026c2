// A version number of any length.
#pragma once

#include "Export.h"

#include <string>
#include <vector>

class VEXA_API Version {
public:
    /// Splits `text` at each of the characters in `delimiters`. A piece counts as the number that it begins with, or
    /// as 0, so there is always at least one component.
    Version(const std::string& text, const std::string& delimiters);

    /// 1 when this version is higher, -1 when it is lower, else 0. Missing components count as 0.
    int compare(const Version& other) const;

    /// Whether the shorter of the two is the start of the longer.
    bool HaveCommonPrefix(const Version& other) const;

    /// The components from index `start` on.
    std::string ToString(unsigned long start, const std::string& separator) const;

private:
    std::vector<int> m_components;
};

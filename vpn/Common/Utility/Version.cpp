// Reads, compares and prints version numbers.
#include "Version.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

/// As `atoi`, but a number that is too large stays large.
int leadingNumber(const std::string& piece) {
    return static_cast<int>(std::clamp<long>(std::strtol(piece.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

int componentAt(const std::vector<int>& components, size_t index) {
    return index < components.size() ? components[index] : 0;
}

} // namespace

Version::Version(const std::string& text, const std::string& delimiters) {
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find_first_of(delimiters, start), text.size());
        m_components.push_back(leadingNumber(text.substr(start, end - start)));
        start = end + 1;
    }
}

int Version::compare(const Version& other) const {
    for (size_t index = 0; index < std::max(m_components.size(), other.m_components.size()); ++index) {
        const int own = componentAt(m_components, index);
        const int theirs = componentAt(other.m_components, index);
        if (own != theirs) {
            return own > theirs ? 1 : -1;
        }
    }
    return 0;
}

bool Version::HaveCommonPrefix(const Version& other) const {
    const auto [own, theirs] = std::ranges::mismatch(m_components, other.m_components);
    return own == m_components.end() || theirs == other.m_components.end();
}

std::string Version::ToString(unsigned long start, const std::string& separator) const {
    std::string text;
    for (size_t index = start; index < m_components.size(); ++index) {
        if (index > start) {
            text += separator;
        }
        text += std::to_string(m_components[index]);
    }
    return text;
}

// The map from event handler ids to actions.
#include "ControlActionMap.h"

int ControlActionMap::Lookup(const char* id) const {
    if (!id) {
        return kNoAction;
    }
    if (const auto entry = m_ungrouped.find(id); entry != m_ungrouped.end()) {
        return entry->second;
    }
    for (const auto& [name, codes] : m_groups) {
        if (const auto entry = codes.find(id); entry != codes.end()) {
            return entry->second;
        }
    }
    return kNoAction;
}

void ControlActionMap::Add(const char* id, int code, const char* group) {
    if (id) {
        (group ? m_groups[group] : m_ungrouped)[id] = code;
    }
}

void ControlActionMap::RemoveGroup(const char* group) {
    if (group) {
        m_groups.erase(group);
    }
}

void ControlActionMap::Remove(const char* id) {
    if (!id || m_ungrouped.erase(id) > 0) {
        return;
    }
    for (auto group = m_groups.begin(); group != m_groups.end(); ++group) {
        if (group->second.erase(id) > 0) {
            if (group->second.empty()) {
                m_groups.erase(group);
            }
            return;
        }
    }
}

void ControlActionMap::Clear() {
    m_ungrouped.clear();
    m_groups.clear();
}

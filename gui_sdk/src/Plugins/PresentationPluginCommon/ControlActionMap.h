// Which action each event handler id stands for.
#pragma once

#include <functional>
#include <map>
#include <string>

/// A plug-in enters a control's handler id when it shows the control, and looks it up when the host reports the
/// event. The ids of a popup go into a group, so that closing it forgets them all at once.
/// [one thread at a time]
class ControlActionMap {
public:
    static constexpr int kNoAction = 34;

    /// The ungrouped entry, else that of the first group by name, else kNoAction.
    int Lookup(const char* id) const;

    /// Enters the id or replaces its code; ungrouped for a null group. A null id does nothing.
    void Add(const char* id, int code, const char* group);
    void Add(const std::string& id, int code, const char* group) { Add(id.c_str(), code, group); }

    void RemoveGroup(const char* group);
    /// Removes only the entry that `Lookup` finds.
    void Remove(const char* id);
    void Clear();

private:
    using Codes = std::map<std::string, int, std::less<>>;

    Codes m_ungrouped;
    std::map<std::string, Codes> m_groups;
};

// The plug-in's model of a list of posture requirements.
#pragma once

#include "AgentCodes.h"

#include <cstdint>
#include <string>
#include <vector>

/// How a requirement's status is marked in a list.
enum class StatusCode : uint32_t {
    Blocking = 0,
    Warning = 1,
    Busy = 2,
    Satisfied = 5,
};

struct RequirementItem {
    uint32_t id = 0;
    StatusCode statusCode = StatusCode::Blocking;
    std::string name;
    std::string description;
    StepStatus statusKind = StepStatus::Pending;
    std::string statusText;
    uint32_t optional = 0;  ///< 1 or 0.
    uint32_t automatic = 0; ///< 1 when the agent remediates it by itself, or 0.

    bool isRequired() const { return optional == 0; }
    bool isOptional() const { return optional == 1; }
    bool isManual() const { return automatic == 0; }
    bool isAutomatic() const { return automatic == 1; }
    bool isSatisfied() const { return statusKind == StepStatus::Complete; }
};

/// Of several items with one id, only the first is ever found. A pointer to an item is valid until items are added
/// or removed.
/// [one thread at a time]
struct RequirementList {
    /// In the agent's order.
    std::vector<RequirementItem> items;
    /// The id of the requirement that is being worked on.
    int32_t activeId = kNoStep;
    int32_t graceTimeLimit = 0;
    int32_t graceTimeRemaining = 0;

    /// Makes it a new list.
    void clear();
    /// The same, but keeps the grace time.
    void reset();

    void addItem(uint32_t id, StatusCode statusCode, const std::string& name, const std::string& description,
                 StepStatus statusKind, const std::string& statusText, uint32_t optional, uint32_t automatic);
    /// Replaces the item with the same id. False when there is none.
    bool updateItem(const RequirementItem& item);

    // Null, or -1, when there is no such item.

    RequirementItem* itemAt(int index);
    RequirementItem* findById(uint32_t id);
    RequirementItem* activeItem() { return itemAt(activeIndex()); }
    int activeIndex() const;

    bool isValidIndex(int index) const;
    /// Whether `flag` is set and `activeId` would be valid as an index.
    bool isActiveInRange(bool flag) const { return flag && isValidIndex(activeId); }

    uint32_t countRequired() const;
    uint32_t countOptional() const;
    /// `total`, unless null, receives the number of all items of that kind.
    uint32_t countRequiredSatisfied(uint32_t* total) const;
    uint32_t countOptionalSatisfied(uint32_t* total) const;
    uint32_t countRequiredOutstanding() const;
    uint32_t countOptionalOutstanding() const;
    uint32_t countManual() const;
    uint32_t countAutomatic() const;
};

// Searches and counts in a list of requirements.
#include "RequirementList.h"

#include <algorithm>

namespace {

using Items = std::vector<RequirementItem>;

// Answers lookups and counts over the vector of requirements. A lookup turns an id into a position
// and a position into a pointer, with -1 and then null standing for a miss. Counts walk the list
// again on every call and nothing is cached, so they stay right when a caller changes `items`
// directly.
constexpr int kNoIndex = -1;

int indexOf(const Items& items, uint32_t id) {
    const auto item = std::ranges::find(items, id, &RequirementItem::id);
    return item == items.end() ? kNoIndex : static_cast<int>(item - items.begin());
}

template <typename Predicate>
uint32_t count(const Items& items, Predicate predicate) {
    return static_cast<uint32_t>(std::ranges::count_if(items, predicate));
}

uint32_t satisfiedOf(uint32_t all, uint32_t outstanding, uint32_t* total) {
    if (total) {
        *total = all;
    }
    // Cannot wrap below zero as long as `outstanding` counts a subset of `all`, which holds for
    // both callers. With 5 required items of which 2 are outstanding, the result is 3 and `total`
    // receives 5.
    return all - outstanding;
}

} // namespace

void RequirementList::clear() {
    *this = {};
}

void RequirementList::reset() {
    items.clear();
    // An id left from the old list could match an item of the next one and make it active at once.
    activeId = kNoStep;
}

void RequirementList::addItem(uint32_t id, StatusCode statusCode, const std::string& name,
                              const std::string& description, StepStatus statusKind, const std::string& statusText,
                              uint32_t optional, uint32_t automatic) {
    items.push_back({id, statusCode, name, description, statusKind, statusText, optional, automatic});
}

// Overwrites the stored item in place, so its position and pointers to it survive.
bool RequirementList::updateItem(const RequirementItem& item) {
    RequirementItem* stored = findById(item.id);
    if (!stored) {
        return false;
    }
    *stored = item;
    return true;
}

RequirementItem* RequirementList::itemAt(int index) {
    return isValidIndex(index) ? &items[index] : nullptr;
}

RequirementItem* RequirementList::findById(uint32_t id) {
    // A miss comes back as -1, which itemAt turns into null.
    return itemAt(indexOf(items, id));
}

int RequirementList::activeIndex() const {
    // `activeId` is signed and indexOf takes an unsigned id, so the marker is sorted out before it
    // could be converted and searched for.
    return activeId == kNoStep ? kNoIndex : indexOf(items, activeId);
}

bool RequirementList::isValidIndex(int index) const {
    return index >= 0 && index < std::ssize(items);
}

uint32_t RequirementList::countRequired() const {
    return count(items, &RequirementItem::isRequired);
}

uint32_t RequirementList::countOptional() const {
    return count(items, &RequirementItem::isOptional);
}

uint32_t RequirementList::countRequiredSatisfied(uint32_t* total) const {
    return satisfiedOf(countRequired(), countRequiredOutstanding(), total);
}

uint32_t RequirementList::countOptionalSatisfied(uint32_t* total) const {
    return satisfiedOf(countOptional(), countOptionalOutstanding(), total);
}

uint32_t RequirementList::countRequiredOutstanding() const {
    return count(items, [](const RequirementItem& item) { return item.isRequired() && !item.isSatisfied(); });
}

uint32_t RequirementList::countOptionalOutstanding() const {
    return count(items, [](const RequirementItem& item) { return item.isOptional() && !item.isSatisfied(); });
}

uint32_t RequirementList::countManual() const {
    return count(items, &RequirementItem::isManual);
}

uint32_t RequirementList::countAutomatic() const {
    return count(items, &RequirementItem::isAutomatic);
}

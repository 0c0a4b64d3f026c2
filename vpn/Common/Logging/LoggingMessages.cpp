// The message table, laid out at compile time from its rows.
#include "LoggingMessages.h"

#include <algorithm>
#include <array>

namespace {

using Logging::MessageID;
using Logging::Severity;

constexpr LogMessageEntry kFallback{"UNKNOWN", Severity::Debug, ""};

constexpr LogMessageEntry kEntries[] = {
#define MESSAGE(id, name, severity, format) {#name, Severity::severity, format},
#include "LogMessageRows.h"
#undef MESSAGE
};

constexpr MessageID kIds[] = {
#define MESSAGE(id, name, severity, format) id,
#include "LogMessageRows.h"
#undef MESSAGE
};

constexpr size_t kSetCount = 4;

constexpr auto kSets = [] {
    std::array<LogMessageSet, kSetCount> sets{};
    size_t started = 0;
    for (size_t row = 0; row < std::size(kIds); ++row) {
        if (row == 0 || kIds[row] != kIds[row - 1] + 1) {
            sets[started++] = {.entries = &kEntries[row], .firstId = kIds[row], .count = 0};
        }
        ++sets[started - 1].count;
    }
    return sets;
}();
static_assert(kSets.back().count > 0, "fewer runs of ids than sets");

} // namespace

const LogMessageEntry* CLoggingMessages::GetLogMessage(MessageID id) {
    for (const LogMessageSet& set : kSets) {
        if (id >= set.firstId && id - set.firstId < set.count) {
            return &set.entries[id - set.firstId];
        }
    }
    return &kFallback;
}

const LogMessageSet* CLoggingMessages::getTables(unsigned long& count) {
    count = kSets.size();
    return kSets.data();
}

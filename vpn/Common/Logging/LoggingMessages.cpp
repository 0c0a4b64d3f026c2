// The message table, laid out at compile time from its rows.
#include "LoggingMessages.h"

#include <array>
#include <cstddef>

namespace {

using Logging::MessageID;
using Logging::Severity;

// Builds parallel arrays of entries and ids from the same rows, then groups them at compile time
// into sets that point into the entries. Lookups and set getters only read these constants, so the
// pointers they return stay valid for the life of the program.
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

constexpr size_t kSetCount = 14;

constexpr auto kSets = [] {
    std::array<LogMessageSet, kSetCount> sets{};
    size_t started = 0;
    for (size_t row = 0; row < std::size(kIds); ++row) {
        // A gap in the ids starts a set: after 3 comes 101, which is not 4, so 101 opens a new
        // one. Testing row 0 first avoids reading before the array.
        if (row == 0 || kIds[row] != kIds[row - 1] + 1) {
            sets[started++] = {.entries = &kEntries[row], .firstId = kIds[row], .count = 0};
        }
        ++sets[started - 1].count;
    }
    return sets;
}();
// Too few runs leave the last set empty and fail here; too many index past the array, which also
// stops the compilation.
static_assert(kSets.back().count > 0, "fewer runs of ids than sets");

consteval LogMessageSet setFrom(MessageID firstId) {
    size_t index = 0;
    // For an id that starts no set, at() ends up throwing, which a consteval function turns into a
    // compile error.
    while (kSets.at(index).firstId != firstId) {
        ++index;
    }
    return kSets[index];
}

} // namespace

const LogMessageEntry* CLoggingMessages::GetLogMessage(MessageID id) {
    for (const LogMessageSet& set : kSets) {
        // Id 102 lies in the set from 101 at offset 1. Id 4 is past the four entries from 0 and
        // fits no later set, so it gets the fallback.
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

#define DEFINE_SET_GETTER(firstId)                                                             \
    const LogMessageEntry* CLoggingMessages::get_message_set_##firstId(unsigned long& count) { \
        constexpr LogMessageSet set = setFrom(firstId);                                        \
        count = set.count;                                                                     \
        return set.entries;                                                                    \
    }

DEFINE_SET_GETTER(0)
DEFINE_SET_GETTER(101)
DEFINE_SET_GETTER(201)
DEFINE_SET_GETTER(301)
DEFINE_SET_GETTER(400)
DEFINE_SET_GETTER(2000)
DEFINE_SET_GETTER(3000)
DEFINE_SET_GETTER(4000)
DEFINE_SET_GETTER(5000)
DEFINE_SET_GETTER(5900)
DEFINE_SET_GETTER(6100)
DEFINE_SET_GETTER(6200)
DEFINE_SET_GETTER(6300)
DEFINE_SET_GETTER(7000)

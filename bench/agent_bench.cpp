// What the agent's messages cost in time and memory, and what its silence costs.
#include "Link.h"
#include "Messages.h"

#include <fstream>
#include <malloc.h>
#include <numeric>
#include <sys/resource.h>

namespace bench {
namespace {

// Measures the plug-in through PluginLink: a status against the same bytes on a BareLink, an item
// of a long list against one of a short list, memory after many messages against memory after few,
// and the wake-ups of a connected plug-in that is sent nothing. Each timed message has a text that
// marks its last notice, and Link::time() ends the round when that text arrives. Where a profile
// is used, it is written before the plug-in is created and removed at the end.
constexpr char kProfilePath[] = "/opt/orvent/brolly/vexaposture/VEXAPostureCFG.xml";
constexpr char kProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<cfg>
    <BackOffTimerLimit>30</BackOffTimerLimit>
    <CallHomeList>policy1.example, policy2.example</CallHomeList>
    <DiscoveryHost>discovery.example</DiscoveryHost>
    <EnableRescanButton>0</EnableRescanButton>
    <LogFileSize>5</LogFileSize>
    <LogTrace>0</LogTrace>
    <PeriodicProbing>3</PeriodicProbing>
    <RetransmissionDelay>60</RetransmissionDelay>
    <RetransmissionLimit>4</RetransmissionLimit>
    <ServerNameRules>*.example</ServerNameRules>
    <StealthMode>0</StealthMode>
    <TrawlCount>3</TrawlCount>
</cfg>
)";

// What only the last notice of a message holds
constexpr char kEndOfStatus[] = "tray_state_string";
constexpr char kEndOfList[] = "rem_update";
constexpr char kEndOfCheck[] = "end_of_check";

/// A status from the middle of a check, which renews the tile, the buttons and the statistics.
std::string checkingStatus() {
    constexpr int kChecking = 5;
    return e2e::status({.status = kChecking,
                        .progress = 40,
                        .cancellable = 1,
                        .line1 = "Checking requirement 2 of 5",
                        .line2 = "Anti-malware definitions"});
}

std::string requirementList(int length) {
    std::vector<e2e::Requirement> requirements;
    requirements.reserve(length);
    for (int id = 0; id < length; ++id) {
        // Ids 0, 3, 6 and so on are optional, so a list of 5 has two optional items, 0 and 3.
        requirements.push_back({.id = id, .name = "Requirement " + std::to_string(id), .optional = id % 3 == 0});
    }
    return e2e::remediationList(requirements);
}

void statusWithoutProfile(benchmark::State& state) {
    constexpr double kLimit = 4;
    constexpr int kRounds = 100;
    const std::string frame = checkingStatus();
    PluginLink plugin{kEndOfStatus};
    BareLink bare{frame.size()};
    compare(
        state, kLimit, [&] { return plugin.time(frame, kRounds); }, [&] { return bare.time(frame, kRounds); });
}

void statusWithProfile(benchmark::State& state) {
    test::writeFile(kProfilePath, kProfile);
    // The plug-in is created and destroyed inside this call, so the profile is there for its whole
    // life.
    statusWithoutProfile(state);
    std::filesystem::remove(kProfilePath);
}

void listItem(benchmark::State& state) {
    constexpr double kLimit = 1.5;
    constexpr int kLong = 10'000;
    constexpr int kShort = 100;
    const std::string longList = requirementList(kLong);
    const std::string shortList = requirementList(kShort);
    PluginLink plugin{kEndOfList};
    // Both sides handle 10,000 items in a sample: one round of 10,000, or 100 rounds of 100.
    // time() gives the mean of a round, so dividing by the list's length gives the time of one
    // item. A ratio near 1 means that the cost grows in step with the length.
    compare(
        state, kLimit, [&] { return plugin.time(longList, 1) / kLong; },
        [&] { return plugin.time(shortList, kLong / kShort) / kShort; });
}

double heapKibibytes() {
    const struct mallinfo2 heap = mallinfo2();
    // Bytes in use in malloc's arenas, plus those in the blocks it mapped on their own.
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1024;
}

double residentKibibytes() {
    double allPages = 0;
    double residentPages = 0;
    // The first two fields are the total and the resident size, both in pages; the first is read
    // only to get past it.
    std::ifstream("/proc/self/statm") >> allPages >> residentPages;
    return residentPages * getpagesize() / 1024;
}

/// Every kind of message that makes the plug-in keep something.
std::vector<std::string> messagesOfACheck() {
    constexpr int kWaitingForUser = 1;
    constexpr int kComplete = 4;
    return {checkingStatus(),
            requirementList(5),
            e2e::status({.status = kWaitingForUser, .step = 1}),
            e2e::popup(0, "Update the definitions?", {1, 2}, {"Yes", "No"}),
            e2e::certRequest(1),
            e2e::closePopups(),
            e2e::notificationData({}),
            e2e::reportList({{.satisfied = true}}),
            e2e::status({.status = kComplete}),
            e2e::preferenceList({{.id = kEndOfCheck}})};
}

void memory(benchmark::State& state, double (*kibibytes)()) {
    constexpr double kFlat = 1.02;
    constexpr int kFew = 1'000;
    constexpr int kMany = 100'000;
    const std::vector<std::string> messages = messagesOfACheck();
    // All the messages go out as one string, and the round ends with the notice of the last one,
    // the preference list that holds kEndOfCheck.
    const std::string check = std::accumulate(messages.begin(), messages.end(), std::string());
    const int perCheck = static_cast<int>(messages.size());

    test::writeFile(kProfilePath, kProfile);
    PluginLink plugin{kEndOfCheck};
    while (state.KeepRunning()) {
        // With 10 messages in a check this is 100 rounds, or 1,000 messages. The second call adds
        // 9,900 rounds, which makes 100,000 messages in all. What is allocated once, during the
        // first thousand, counts on both sides of the ratio.
        plugin.time(check, kFew / perCheck);
        const double early = kibibytes();
        plugin.time(check, (kMany - kFew) / perCheck);
        report(state, {.work = kibibytes(), .floor = early, .unit = "KiB", .limit = kFlat});
    }
    std::filesystem::remove(kProfilePath);
}

/// A thread that has woken up goes to sleep again, or is made to give way.
double switchesOfOtherThreads() {
    rusage process{};
    rusage self{};
    getrusage(RUSAGE_SELF, &process);
    getrusage(RUSAGE_THREAD, &self);
    // The switches of the whole process less those of the calling thread, so that the benchmark's
    // own sleep does not count.
    return static_cast<double>(process.ru_nvcsw + process.ru_nivcsw - self.ru_nvcsw - self.ru_nivcsw);
}

void idle(benchmark::State& state) {
    using namespace std::chrono_literals;
    const PluginLink plugin{kEndOfStatus};
    std::this_thread::sleep_for(200ms); // Lets the threads finish with the start.
    while (state.KeepRunning()) {
        const double before = switchesOfOtherThreads();
        std::this_thread::sleep_for(5s);
        // With floor and limit both 0, a single wake-up in the five seconds misses the limit.
        report(state, {.work = switchesOfOtherThreads() - before, .floor = 0, .unit = "", .limit = 0});
    }
}

// Memory comes first, while the process has no freed room in which growth could hide.
BENCHMARK_CAPTURE(memory, resident, residentKibibytes)->Name("resident after 100,000 messages / 1,000")->Iterations(1);
// One pass only: a second would take its early figure after 100,000 messages had already gone
// through.
BENCHMARK_CAPTURE(memory, heap, heapKibibytes)->Name("heap after 100,000 messages / 1,000")->Iterations(1);
BENCHMARK(idle)->Name("wake-ups in 5 s, connected and idle")->Iterations(1);
BENCHMARK(statusWithProfile)->Name("status, with a profile / bare frame")->Iterations(200);
BENCHMARK(statusWithoutProfile)->Name("status, without a profile / bare frame")->Iterations(200);
BENCHMARK(listItem)->Name("item in a list of 10,000 / of 100")->Iterations(50);

} // namespace
} // namespace bench

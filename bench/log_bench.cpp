// What a record costs the posture logger, written to its file or wanted by no sink.
#include "Owner.h"
#include "Sandbox.h"
#include "Table.h"
#include "wk_log.h"

namespace bench {
namespace {

// Times one log record, as the mean of 2,000 calls, against a floor. FileLog configures the logger
// when it is made and frees it when it goes, so it has to live for as long as records are timed. A
// written record is compared with fprintf and fflush of a like line, an unwanted one with a
// written one.
constexpr char kLogFile[] = "/tmp/bench.log";
constexpr char kPlainFile[] = "/tmp/plain.log";

/// The logger with its file as the only sink, which takes no debug records.
class FileLog {
public:
    FileLog() { wk_log_configure(WK_LEVEL_OFF, WK_LEVEL_INFO, WK_LEVEL_OFF, kLogFile, nullptr, "obc_vexaapi"); }
    ~FileLog() { wk_log_free(); }
};

template <typename Action>
Nanoseconds timeEach(Action action) {
    constexpr int kRounds = 2'000;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
        action();
    }
    return Nanoseconds(Clock::now() - start) / kRounds;
}

Nanoseconds timeRecord(wk_log_level level) {
    return timeEach(
        [level] { WK_LOG_AS("_recvThread", level, "socket_connect returned: %d - %s", -6, "Connection Aborted"); });
}

void writtenLine(benchmark::State& state) {
    constexpr double kLimit = 2;
    const FileLog log;
    timeRecord(WK_LEVEL_INFO);
    // The plain side repeats a line that the logger itself wrote, so records must be in the file
    // before this.
    const std::string line = test::lines(test::readFile(kLogFile)).at(1);

    const auto timePlainLine = [&] {
        // Opening empties the file for each sample. Opening and closing both fall outside the time
        // that timeEach() takes.
        const UniqueFile file{std::fopen(kPlainFile, "w")};
        return timeEach([&] {
            std::fprintf(file.get(), "%s\n", line.c_str());
            std::fflush(file.get());
        });
    };
    compare(
        state, kLimit, [] { return timeRecord(WK_LEVEL_INFO); }, timePlainLine);
}

void unwantedRecord(benchmark::State& state) {
    // Where a written line takes 1,000 ns, an unwanted record may take 30 ns.
    constexpr double kLimit = 0.03;
    const FileLog log;
    compare(
        state, kLimit, [] { return timeRecord(WK_LEVEL_DEBUG); }, [] { return timeRecord(WK_LEVEL_INFO); });
}

BENCHMARK(writtenLine)->Name("line to the log file / fprintf and fflush")->Iterations(200);
BENCHMARK(unwantedRecord)->Name("record that no sink takes / written line")->Iterations(200);

} // namespace
} // namespace bench

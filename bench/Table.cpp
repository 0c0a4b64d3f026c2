// Runs the benchmarks and prints their table. The exit status is 1 when a row misses its limit.
#include "Table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {
namespace {

// Turns measurements into rows and judges them. compare() runs the two samples in turn, takes the
// median of each and hands them to report(), which stores the figures as counters and the unit as
// the label. The library then passes the finished runs to TablePrinter, which reads the same
// counters back by name, prints a row and remembers whether a limit was missed. main() turns that
// memory into the exit status.
double median(std::vector<double>& values) {
    const auto middle = values.begin() + std::ssize(values) / 2;
    // Only the middle element is sure to get its sorted place: of 200 values that is index 100,
    // the 101st smallest. The list must not be empty.
    std::ranges::nth_element(values, middle);
    return *middle;
}

class TablePrinter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        const benchmark::CPUInfo& machine = context.cpu_info;
        std::printf("%d processors, load %.1f\n\n", machine.num_cpus, machine.load_avg.at(0));
        std::printf("%-52s %14s %14s %7s %8s\n", "", "work", "floor", "ratio", "at most");
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates over repeated runs are passed over.
            if (run.run_type == Run::RT_Iteration) {
                print(run.run_name.function_name, {.work = run.counters.at("work"),
                                                   .floor = run.counters.at("floor"),
                                                   .unit = run.report_label.c_str(),
                                                   .limit = run.counters.at("limit")});
            }
        }
    }

    bool allMet() const { return m_allMet; }

private:
    void print(const std::string& name, const Row& row) {
        // Multiplying instead of dividing lets a floor of 0 work: with limit 0, work 0 meets the
        // row and work 1 does not. With floor 100 and limit 4, work 300 is met, as 300 <= 400, and
        // shows the ratio 3.000.
        const bool met = row.work <= row.limit * row.floor;
        m_allMet = m_allMet && met;
        std::printf("%-52s %10.1f %-3s %10.1f %-3s ", name.c_str(), row.work, row.unit, row.floor, row.unit);
        if (row.floor > 0) {
            std::printf("%7.3f %8.2f", row.work / row.floor, row.limit);
        } else {
            std::printf("%7s %8s", "", "none");
        }
        std::puts(met ? "" : "  MISSED");
        std::fflush(stdout);
    }

    bool m_allMet = true;
};

} // namespace

void report(benchmark::State& state, const Row& row) {
    state.counters = {{"work", row.work}, {"floor", row.floor}, {"limit", row.limit}};
    state.SetLabel(row.unit);
}

void compare(benchmark::State& state, double limit, const Sample& work, const Sample& floor) {
    std::vector<double> workTimes;
    std::vector<double> floorTimes;
    while (state.KeepRunning()) {
        workTimes.push_back(work().count());
        floorTimes.push_back(floor().count());
    }
    report(state, {.work = median(workTimes), .floor = median(floorTimes), .unit = "ns", .limit = limit});
}

} // namespace bench

int main(int argc, char** argv) {
    if (!std::getenv("VEXA_TEST_SANDBOX")) {
        std::fputs("This writes the posture profile and takes the agent's port, so it runs only in the sandbox of "
                   "./dev bench, which needs user namespaces.\n",
                   stderr);
        return EXIT_FAILURE;
    }
    // Takes the library's own flags out of argv, so that what is left over counts as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }
    bench::TablePrinter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    return table.allMet() ? EXIT_SUCCESS : EXIT_FAILURE;
}

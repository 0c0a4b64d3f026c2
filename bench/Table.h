// The rows of the speed table: a figure of the library beside its floor, and the ratio that it must keep.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace bench {

using Clock = std::chrono::steady_clock;
using Nanoseconds = std::chrono::duration<double, std::nano>;

struct Row {
    double work;
    double floor;
    const char* unit;
    /// The most that `work` may be, in multiples of `floor`.
    double limit;
};

/// Makes `row` the result of the running benchmark.
void report(benchmark::State& state, const Row& row);

/// Does something for about a millisecond or more, and returns the time of one piece of it.
using Sample = std::function<Nanoseconds()>;

/// Reports the medians of the two. They take turns, so that a change in the machine's load meets both alike.
void compare(benchmark::State& state, double limit, const Sample& work, const Sample& floor);

} // namespace bench

// The uptime clock. Its unit here is the nanosecond.
#include <CoreServices/CoreServices.h>

#include <ctime>

AbsoluteTime UpTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto nanoseconds = static_cast<std::uint64_t>(now.tv_sec * 1'000'000'000 + now.tv_nsec);
    return {.lo = static_cast<UInt32>(nanoseconds), .hi = static_cast<UInt32>(nanoseconds >> 32)};
}

Nanoseconds AbsoluteToNanoseconds(AbsoluteTime time) {
    return time;
}

// A duration or a time of day, in seconds and microseconds.
#pragma once

#include "Export.h"

#include <cstdint>
#include <string>
#include <sys/time.h>

/// A plain `timeval`, which starts as zero only when written `CTimeVal{}`.
class VEXA_API CTimeVal : public timeval {
public:
    /// What `GetMsecsRemaining` gives for the zero value.
    static constexpr uint32_t kNotRunning = UINT32_MAX;

    /// The seconds stop at their largest or smallest value.
    CTimeVal& operator+=(const CTimeVal& other);
    /// Stops at zero.
    CTimeVal& operator-=(const CTimeVal& other);

    /// -1 when this is the earlier, 1 when it is the later, else 0.
    int CompareTime(const CTimeVal& other) const;

    /// Becomes the time of day. Returns what `gettimeofday` does.
    int TimeStamp();

    /// How many milliseconds to wait for this deadline to have passed, cut to 32 bits; 0 once it has.
    /// `status` says the same in words.
    uint32_t GetMsecsRemaining(std::string& status) const;

    /// The duration as "1:02:03:04.005", from days to milliseconds.
    std::string ToString() const;
};

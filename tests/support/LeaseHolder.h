// Another process that holds a lease on a file, as a program that caches it may.
#pragma once

#include "UniqueFd.h"

#include <filesystem>
#include <sys/types.h>

namespace test {

/// Takes a lease on a file that this user owns, in a process of its own, and answers each break of it. Ended with the
/// object. [the creating thread only]
class LeaseHolder {
public:
    enum class OnBreak {
        GiveUp,    ///< gives the lease up, and takes none again
        TakeAgain, ///< gives the lease up and at once takes a new one, as soon as the system lets it
    };

    /// `kind` is F_RDLCK, which a writer breaks, or F_WRLCK, which any open breaks.
    LeaseHolder(const std::filesystem::path& file, int kind, OnBreak onBreak);
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;
    ~LeaseHolder();

    /// Whether the lease was taken.
    bool holds() const { return m_holds; }
    /// Whether the holder, one that takes its lease again, has done so since it was last asked, or does by the
    /// deadline.
    bool tookAgain();

private:
    UniqueFd m_reports;
    pid_t m_process = -1;
    bool m_holds = false;
};

} // namespace test

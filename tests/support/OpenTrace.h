// The opens that a child process asks of the system, as a debugger sees them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test {

/// One open that a traced process asked of the system.
struct TracedOpen {
    std::string path;
    int flags = 0;
    long result = 0; ///< the descriptor, or the error number negated
};

/// How a traced child ended, and the opens of its thread, in the order in which they returned.
struct Traced {
    int status = -1; ///< as `childStatus` gives it
    std::vector<TracedOpen> opens;
};

/// Runs `work` in a child process, as `childStatus` does, while this process traces it. `onOpen` is called as each
/// open of the child returns, while the child waits, so that it can change what the child's next call meets.
Traced traceOpens(const std::function<void()>& work, const std::function<void(const TracedOpen&)>& onOpen = {});

} // namespace test

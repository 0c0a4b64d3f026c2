// What the receive thread called, for the test's own thread to wait for.
#pragma once

#include "Sandbox.h"

#include <mutex>

namespace test {

class CallLog {
public:
    void add(std::string call) {
        const std::lock_guard lock{m_mutex};
        m_calls.push_back(std::move(call));
    }

    size_t size() {
        const std::lock_guard lock{m_mutex};
        return m_calls.size();
    }

    /// Waits until there are `count` calls, then hands over all that there are.
    std::vector<std::string> take(size_t count = 0, std::chrono::seconds limit = kDeadline) {
        EXPECT_TRUE(eventually([&] { return size() >= count; }, limit));
        const std::lock_guard lock{m_mutex};
        return std::exchange(m_calls, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace test

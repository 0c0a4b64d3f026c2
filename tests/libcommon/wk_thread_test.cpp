#include "wk_thread.h"

#include "LogCapture.h"
#include "Sandbox.h"

#include <atomic>
#include <future>

namespace {

using testing::Contains;
using testing::Each;

TEST(Thread, RunsAndIsJoined) {
    wk_thread_t thread{};
    EXPECT_EQ(wk_thread_join(&thread), -1);
    EXPECT_EQ(wk_thread_is_current(thread), -1);

    wk_thread_t seen{};
    const auto noteSelf = [](void* out) -> void* {
        *static_cast<wk_thread_t*>(out) = wk_thread_self();
        return nullptr;
    };
    ASSERT_EQ(wk_thread_create(&thread, noteSelf, &seen), 0);
    EXPECT_EQ(wk_thread_join(&thread), 0);
    EXPECT_EQ(seen, thread);
    EXPECT_EQ(wk_thread_is_current(seen), -1);
    EXPECT_EQ(wk_thread_is_current(wk_thread_self()), 0);
    EXPECT_EQ(wk_thread_testcancel(), -2);
}

TEST(Thread, EndsItselfOrIsCancelled) {
    using Routine = void* (*)(void*);
    const Routine exits = [](void*) -> void* { wk_thread_exit(); };
    const Routine runsUntilCancelled = [](void*) -> void* {
        while (true) {
            wk_thread_testcancel();
        }
    };
    wk_thread_t thread{};
    EXPECT_EQ(wk_thread_cancel(&thread), -1);
    ASSERT_EQ(wk_thread_create(&thread, exits, nullptr), 0);
    EXPECT_EQ(wk_thread_join(&thread), 0);
    ASSERT_EQ(wk_thread_create(&thread, runsUntilCancelled, nullptr), 0);
    EXPECT_EQ(wk_thread_cancel(&thread), 0);
    EXPECT_EQ(wk_thread_join(&thread), 0);
}

TEST(Thread, DestroyingAMutexWaitsForItsHolder) {
    pthread_mutex_t* mutex = wk_mutex_create();
    ASSERT_EQ(wk_mutex_lock(mutex), 0);
    auto destroyed = std::async(std::launch::async, wk_mutex_destroy, mutex);
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_EQ(wk_mutex_unlock(mutex), 0);
    EXPECT_EQ(destroyed.get(), 0);
}

TEST(Thread, ClocksAgreeWithTheSystem) {
    const auto milliseconds = [](auto time) {
        return time.time_since_epoch() / std::chrono::duration<double, std::milli>(1);
    };
    EXPECT_NEAR(static_cast<double>(wk_time_ms()), milliseconds(std::chrono::system_clock::now()), 2000);
    EXPECT_NEAR(static_cast<double>(wk_uptime_ms()), milliseconds(std::chrono::steady_clock::now()), 2000);
}

class PeriodicLoop : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(wk_thread_cond_init(&handle), 0); }
    void TearDown() override { EXPECT_EQ(wk_thread_cond_free(&handle), 0); }

    /// Runs the loop with a callback that returns `result`.
    int run(int result) {
        callbackResult = result;
        return wk_thread_cond_wait_and_call(
            &handle,
            [](void* self) {
                ++static_cast<PeriodicLoop*>(self)->calls;
                return static_cast<PeriodicLoop*>(self)->callbackResult;
            },
            this);
    }

    test::LogCapture log;
    wk_thread_cond handle{};
    std::atomic<int> calls = 0;
    int callbackResult = 0;
};

TEST_F(PeriodicLoop, StopsOnASignalEvenWithATooShortInterval) {
    handle.interval_ms = 10;
    auto loop = std::async(std::launch::async, [&] { return run(0); });
    EXPECT_TRUE(test::eventually([&] { return calls > 0; }));
    EXPECT_EQ(wk_thread_cond_signal(&handle), 0);
    EXPECT_EQ(loop.get(), 0);
    EXPECT_THAT(log.records(), Contains("debug wk_thread_cond_wait_and_call: Specified interval must be 1000 or more"));
    EXPECT_THAT(log.places(), Each(test::LiesInItsFunction()));
}

TEST_F(PeriodicLoop, AnEarlyStopIsUsedUpAndAFailingCallbackEndsTheLoop) {
    handle.interval_ms = 1000;
    EXPECT_EQ(wk_thread_cond_signal(&handle), 0);
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(run(-1), -1);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(log.records(), testing::ElementsAre("debug wk_thread_cond_wait_and_call: Callback failed"));
}

} // namespace

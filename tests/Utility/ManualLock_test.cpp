#include "ManualLock.h"

#include <future>
#include <gtest/gtest.h>

namespace {

bool anotherThreadCanTake(CManualLock& lock) {
    return std::async(std::launch::async, [&] { return lock.TryLock() && lock.Unlock() == 0; }).get();
}

TEST(ManualLock, CountsItsHoldsAndKeepsOthersOutUntilTheLastIsGone) {
    CManualLock lock{500};
    EXPECT_EQ(lock.Unlock(), 0U);
    EXPECT_EQ(lock.Lock(), 1U);
    EXPECT_TRUE(lock.TryLock());
    EXPECT_EQ(lock.Lock(), 3U);
    EXPECT_EQ(lock.Unlock(), 2U);
    EXPECT_EQ(lock.Unlock(), 1U);
    EXPECT_FALSE(anotherThreadCanTake(lock));
    EXPECT_EQ(lock.Unlock(), 0U);
    EXPECT_TRUE(anotherThreadCanTake(lock));

    // Left held: ThreadSanitizer reports a mutex that is destroyed so.
    lock.Lock();
    lock.Lock();
}

} // namespace

// The suite's one lock: a recursive mutex that counts how deeply it is held.
#pragma once

#include "Export.h"

#include <pthread.h>

class VEXA_API CManualLock {
public:
    /// What every holder in the suite passes to the constructor.
    static constexpr unsigned long kSpinCount = 500;

    /// The argument has no effect on this platform.
    explicit CManualLock(unsigned long spinCount = kSpinCount);
    CManualLock(const CManualLock&) = delete;
    CManualLock& operator=(const CManualLock&) = delete;
    /// Releases the holds that are outstanding, which must be the calling thread's.
    virtual ~CManualLock();

    /// Waits for the lock. Returns the hold count after the call.
    /// [any thread]
    unsigned long Lock();

    /// Gives up one hold; harmless when the lock is free. Returns the hold count after the call.
    /// [the holder]
    unsigned long Unlock();

    /// Takes the lock unless another thread holds it.
    /// [any thread]
    bool TryLock();

private:
    pthread_mutex_t m_mutex;
    unsigned long m_ulHoldCount = 0;
};

/// One hold of a lock, for the length of a scope.
class CScopedLock {
public:
    explicit CScopedLock(CManualLock& lock) : m_lock(lock) { m_lock.Lock(); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;
    ~CScopedLock() { m_lock.Unlock(); }

private:
    CManualLock& m_lock;
};

// The recursive lock. Its hold count is touched only by the thread that holds the mutex.
#include "ManualLock.h"

CManualLock::CManualLock(unsigned long /*spinCount*/) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CManualLock::~CManualLock() {
    while (Unlock() > 0) {
    }
    pthread_mutex_destroy(&m_mutex);
}

unsigned long CManualLock::Lock() {
    pthread_mutex_lock(&m_mutex);
    return ++m_ulHoldCount;
}

unsigned long CManualLock::Unlock() {
    if (m_ulHoldCount == 0) {
        return 0;
    }
    const unsigned long remaining = --m_ulHoldCount;
    pthread_mutex_unlock(&m_mutex);
    return remaining;
}

bool CManualLock::TryLock() {
    if (pthread_mutex_trylock(&m_mutex) != 0) {
        return false;
    }
    ++m_ulHoldCount;
    return true;
}

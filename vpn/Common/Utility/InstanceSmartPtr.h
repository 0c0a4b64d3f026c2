// The scoped holder of one of the suite's counted singletons.
#pragma once

/// Acquires the instance of `T`, when there is one, and releases it at the end of the scope.
template <typename T>
class CInstanceSmartPtr {
public:
    CInstanceSmartPtr() : m_pInstance(T::acquireInstance()) {}
    CInstanceSmartPtr(const CInstanceSmartPtr&) = delete;
    CInstanceSmartPtr& operator=(const CInstanceSmartPtr&) = delete;
    ~CInstanceSmartPtr() {
        if (m_pInstance) {
            m_pInstance->releaseInstance();
        }
    }

    explicit operator bool() const { return m_pInstance != nullptr; }
    T* operator->() const { return m_pInstance; }

private:
    T* m_pInstance;
};

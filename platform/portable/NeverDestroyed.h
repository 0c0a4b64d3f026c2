// A static object that stays usable while the process exits.
#pragma once

#include <new>
#include <utility>

/// The host may exit while its own threads or ours still run, and static objects are then destroyed under them.
/// What those threads use is held in here. It should own no heap memory when idle, or unloading the library leaks it.
template <typename T>
class NeverDestroyed {
public:
    template <typename... Arguments>
    explicit NeverDestroyed(Arguments&&... arguments) {
        new (m_storage) T(std::forward<Arguments>(arguments)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& operator*() { return *std::launder(reinterpret_cast<T*>(m_storage)); }
    T* operator->() { return &**this; }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

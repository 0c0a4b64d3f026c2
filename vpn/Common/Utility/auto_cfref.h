// The copyable holder of a CoreFoundation reference, as the suite's components hand it to each other.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <utility>

/// Owns one count of the object, or is empty. A copy owns a count of its own.
template <typename T>
class auto_cfref {
public:
    auto_cfref() = default;
    /// Takes over the result of a Create or Copy call, which may be null.
    explicit auto_cfref(T reference) : m_ref(reference) {}
    auto_cfref(const auto_cfref& other) : m_ref(other.m_ref) {
        if (m_ref) {
            CFRetain(m_ref);
        }
    }
    auto_cfref& operator=(auto_cfref other) noexcept {
        std::swap(m_ref, other.m_ref);
        return *this;
    }
    ~auto_cfref() {
        if (m_ref) {
            CFRelease(m_ref);
        }
    }

    explicit operator bool() const { return m_ref != nullptr; }
    T get() const { return m_ref; }

private:
    T m_ref = nullptr;
};

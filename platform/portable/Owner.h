// Owners for what C libraries hand out, and for clean-up that has no object of its own.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

template <auto Release>
struct ReleaseWith {
    template <typename T>
    void operator()(T* object) const {
        Release(object);
    }
};

/// Owns a `T` that the function `Release` gives back: `Owner<DIR, closedir>`.
template <typename T, auto Release>
using Owner = std::unique_ptr<T, ReleaseWith<Release>>;

template <typename T>
using Malloced = Owner<T, std::free>;

using UniqueFile = Owner<std::FILE, std::fclose>;

/// Runs `action` on every way out of the scope.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { m_action(); }

private:
    Action m_action;
};

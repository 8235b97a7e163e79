#pragma once

#include <utility>

namespace Engine {

// Runs its function when it goes out of scope, also when a coroutine frame is destroyed early.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f(std::move(f)) {}
    ~ScopeExit() { f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f;
};

}  // namespace Engine

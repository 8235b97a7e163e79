#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"

namespace Engine {

namespace Detail {
class CancellationState;
}

// Keeps a callback registered on a token; disposing (or destroying) the registration removes it.
class [[nodiscard]] CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration();

    void Dispose();
    // Leaves the callback registered for the token's whole life.
    void Release();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// A view of a cancellation source. The default token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` when cancellation is requested; at once (and nothing is kept) when it already was.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return state_ == other.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> state_;
};

// Owns a cancellation. Main-thread object. Destroying or disposing it does not cancel; it detaches
// it from its linked tokens and stops a pending CancelAfter.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source cancelled when any of `tokens` is (already cancelled when one already is).
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

    // ObjectDisposedException after Dispose.
    CancellationToken Token() const;
    bool IsCancellationRequested() const;

    // Runs the registered callbacks inside the call, in the order they were registered, resuming
    // awaits on the token. When callbacks throw, the rest still run and the first error is rethrown.
    void Cancel();
    // Cancels once `seconds` have passed on `clock` (checked each frame). A later call replaces it.
    // Infinity or a time past the clock's range never cancels; NaN throws ArgumentException.
    void CancelAfter(double seconds, Clock clock);
    void Dispose();
    bool IsDisposed() const;

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Engine

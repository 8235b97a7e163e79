#include "engine/tasks/CancellationToken.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/FrameWaits.h"

namespace Engine {
namespace Detail {

class CancellationState {
public:
    bool cancelled = false;
    bool disposed = false;

    std::uint64_t Add(std::function<void()> callback) {
        callbacks_.emplace_back(++lastId_, std::move(callback));
        return lastId_;
    }

    void Remove(std::uint64_t id) {
        auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [id](const auto& c) { return c.first == id; });
        if (it != callbacks_.end()) callbacks_.erase(it);
    }

    void Cancel() {
        if (cancelled) return;
        cancelled = true;
        Detach();
        std::exception_ptr first;
        // One at a time, so a callback that disposes a later registration keeps it from running.
        while (!callbacks_.empty()) {
            auto callback = std::move(callbacks_.front().second);
            callbacks_.erase(callbacks_.begin());
            try {
                callback();
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
    }

    void Detach() {
        parentLinks.clear();
        if (timer) {
            timer->alive = false;
            timer.reset();
        }
    }

    std::vector<CancellationTokenRegistration> parentLinks;
    std::shared_ptr<FrameWait> timer;

private:
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
    std::uint64_t lastId_ = 0;
};

}  // namespace Detail

// --- registration

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancellationTokenRegistration::~CancellationTokenRegistration() { Dispose(); }

void CancellationTokenRegistration::Dispose() {
    if (auto state = state_.lock()) state->Remove(id_);
    Release();
}

void CancellationTokenRegistration::Release() {
    state_.reset();
    id_ = 0;
}

// --- token

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled; }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    ENGINE_ASSERT_MAIN_THREAD("CancellationToken::Register");
    if (!state_) return {};
    if (state_->cancelled) {
        callback();
        return {};
    }
    return CancellationTokenRegistration(state_, state_->Add(std::move(callback)));
}

// --- source

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<Detail::CancellationState>()) {
    ENGINE_ASSERT_MAIN_THREAD("CancellationTokenSource");
}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : state_(std::move(other.state_)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
    }
    return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>(tokens));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource source;
    std::weak_ptr<Detail::CancellationState> child = source.state_;
    for (const auto& token : tokens) {
        if (token.IsCancellationRequested()) {
            source.Cancel();
            break;
        }
        if (!token.CanBeCanceled()) continue;
        // Parents hold their children weakly: a linked source never outlives its owner through them.
        source.state_->parentLinks.push_back(token.Register([child] {
            if (auto state = child.lock()) state->Cancel();
        }));
    }
    return source;
}

CancellationToken CancellationTokenSource::Token() const {
    if (!state_ || state_->disposed) throw ObjectDisposedException("CancellationTokenSource");
    return CancellationToken(state_);
}

bool CancellationTokenSource::IsCancellationRequested() const { return state_ && state_->cancelled; }

void CancellationTokenSource::Cancel() {
    ENGINE_ASSERT_MAIN_THREAD("CancellationTokenSource::Cancel");
    if (!state_ || state_->disposed) throw ObjectDisposedException("CancellationTokenSource");
    auto keep = state_;  // a callback may destroy this source
    keep->Cancel();
}

void CancellationTokenSource::CancelAfter(double seconds, Clock clock) {
    ENGINE_ASSERT_MAIN_THREAD("CancellationTokenSource::CancelAfter");
    if (!state_ || state_->disposed) throw ObjectDisposedException("CancellationTokenSource");
    if (state_->cancelled) return;
    const auto deadline = Deadline::After(seconds, clock);
    if (state_->timer) state_->timer->alive = false;
    state_->timer.reset();
    if (seconds <= 0) {
        Cancel();
        return;
    }
    // A moment that never comes needs no timer; it still replaces an earlier one.
    if (deadline.IsNever()) return;
    std::weak_ptr<Detail::CancellationState> weak = state_;
    state_->timer = Detail::AddFrameWait([deadline] { return deadline.Reached(); },
                                         [weak] {
                                             if (auto state = weak.lock()) {
                                                 state->timer.reset();
                                                 state->Cancel();
                                             }
                                         });
}

void CancellationTokenSource::Dispose() {
    if (!state_ || state_->disposed) return;
    ENGINE_ASSERT_MAIN_THREAD("CancellationTokenSource::Dispose");
    state_->disposed = true;
    state_->Detach();
}

bool CancellationTokenSource::IsDisposed() const { return !state_ || state_->disposed; }

}  // namespace Engine

#include "app/utility/screen/ScreenOpenState.h"

#include <utility>

namespace Tamsine {

ScreenOpenState::ScreenOpenState(std::function<void()> onEnded) : onEnded(std::move(onEnded)) {}

ScreenOpenState::~ScreenOpenState() {
    life->alive = false;
    // The scope is the caller's: let go of, never left held. Observers and the owner's fields may
    // be gone already, so nothing else runs.
    auto endedScope = std::exchange(scope, Engine::Disposable());
    endedScope.Dispose();
}

bool ScreenOpenState::Open(GetDisposable getDisposable, OnClose close, bool runCloseBefore) {
    if (disposed) return false;
    const auto living = life;
    if (open) {
        End(runCloseBefore);
        if (!living->alive || disposed || open) return false;
    }
    // Taken before the state opens: a factory that throws leaves it closed. The factory may also
    // open, dispose or destroy the owner; the scope it hands out then goes at once.
    Engine::Disposable taken = getDisposable ? getDisposable() : Engine::Disposable();
    if (!living->alive || disposed || open) {
        taken.Dispose();
        return false;
    }
    open = true;
    scope = std::move(taken);
    onClose = std::move(close);
    return true;
}

bool ScreenOpenState::End(bool runOnClose) {
    if (!open) return true;
    open = false;
    auto endedScope = std::exchange(scope, Engine::Disposable());
    auto closeAction = std::exchange(onClose, nullptr);
    if (onEnded) onEnded();
    // Each step below may destroy the owner and this state with it: an ending once begun runs
    // on what it holds, and a dispose meanwhile completes the stream only after it.
    const auto living = life;
    const auto closed = closedSubject;
    ++living->endings;
    endedScope.Dispose();
    closed.OnNext(Engine::Rx::Unit{});
    if (runOnClose && closeAction) closeAction();
    if (--living->endings == 0 && std::exchange(living->completeAfterEnding, false)) closed.OnCompleted();
    return living->alive;
}

bool ScreenOpenState::Dispose(bool runOnClose) {
    if (disposed) return life->alive;
    disposed = true;
    const auto living = life;
    const auto closed = closedSubject;
    End(runOnClose);
    if (living->endings > 0)
        living->completeAfterEnding = true;
    else
        closed.OnCompleted();
    return living->alive;
}

}  // namespace Tamsine

#include "app/utility/ScreenOpenState.h"

#include <utility>

namespace Tamsine {

ScreenOpenState::ScreenOpenState(std::function<void()> onEnded) : onEnded(std::move(onEnded)) {}

ScreenOpenState::~ScreenOpenState() {
    // The owner's fields may be gone already: its hook no longer runs.
    onEnded = nullptr;
    Dispose();
    *alive = false;
}

bool ScreenOpenState::Open(GetDisposable getDisposable, OnClose close, bool runCloseBefore) {
    if (disposed) return false;
    if (open) {
        const auto living = alive;
        End(runCloseBefore);
        if (!*living || disposed || open) return false;
    }
    open = true;
    onClose = std::move(close);
    if (getDisposable) {
        // The factory may close or destroy the owner; a scope handed out for a state that is
        // already gone is released at once.
        const auto living = alive;
        Engine::Disposable taken = getDisposable();
        if (!*living) {
            taken.Dispose();
            return false;
        }
        if (!open || disposed) {
            taken.Dispose();
            return false;
        }
        scope = std::move(taken);
    }
    return true;
}

bool ScreenOpenState::End(bool runOnClose) {
    if (!open) return true;
    open = false;
    auto endedScope = std::exchange(scope, Engine::Disposable());
    auto closeAction = std::exchange(onClose, nullptr);
    if (onEnded) onEnded();
    // Held here: each callback below may destroy the owner and this state with it.
    const auto living = alive;
    const auto closed = closedSubject;
    endedScope.Dispose();
    if (!*living) return false;
    closed.OnNext(Engine::Rx::Unit{});
    if (!*living) return false;
    if (runOnClose && closeAction) closeAction();
    return *living;
}

bool ScreenOpenState::Dispose(bool runOnClose) {
    if (disposed) return *alive;
    disposed = true;
    const auto living = alive;
    const auto closed = closedSubject;
    End(runOnClose);
    closed.OnCompleted();
    return *living;
}

}  // namespace Tamsine

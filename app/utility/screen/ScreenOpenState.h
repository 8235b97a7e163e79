#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

// The open state a screen presenter keeps: whether its screen is open, the caller's scope held
// while it is, the close action, and a closing stream that fires once for each open state that
// ends. After Dispose nothing opens again and the stream has completed.
//
// An ending releases the scope, fires the stream, then runs the close action. Each of them may
// close, reopen or destroy the presenter that owns it; the ending still runs its later steps on
// what it holds, touching nothing of the owner. The calls that run callbacks answer whether the
// owner still stands afterwards; an owner touches nothing of its own after a false. Main thread.
class ScreenOpenState {
public:
    using GetDisposable = std::function<Engine::Disposable()>;
    using OnClose = std::function<void()>;

    // `onEnded` runs first whenever an open state ends, before any callback, so that the owner's
    // own fields read as closed to whatever runs next.
    explicit ScreenOpenState(std::function<void()> onEnded = {});
    // Releases a held scope and runs nothing else; owners that must tell their observers call
    // Dispose first.
    ~ScreenOpenState();
    ScreenOpenState(const ScreenOpenState&) = delete;
    ScreenOpenState& operator=(const ScreenOpenState&) = delete;

    bool IsOpen() const { return open; }
    bool IsDisposed() const { return disposed; }

    // Ends the open state before (running its close action when `runCloseBefore`), takes the scope
    // from `getDisposable`, then opens. False when nothing opened: disposed, the owner destroyed,
    // or a callback opened it again meanwhile (that open stands). A throwing factory leaves it
    // closed.
    bool Open(GetDisposable getDisposable = {}, OnClose onClose = {}, bool runCloseBefore = true);
    // Ends the open state: releases the scope, fires the stream, runs the close action. False when
    // one of them destroyed the owner.
    bool Close() { return End(true); }
    // Ends the open state without its close action.
    bool CloseQuietly() { return End(false); }
    // Ends the open state (with its close action when `runOnClose`) and completes the stream; the
    // stream completes even when a callback destroyed the owner. Later calls do nothing.
    bool Dispose(bool runOnClose = false);

    // Dispose, then completes the owner's other streams. They are taken by value, so they
    // complete even when a callback destroyed the owner.
    template <class... Subjects>
    bool DisposeWith(bool runOnClose, Subjects... others) {
        if (disposed) return life->alive;
        const bool stands = Dispose(runOnClose);
        (others.OnCompleted(), ...);
        return stands;
    }

    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

private:
    bool End(bool runOnClose);

    std::function<void()> onEnded;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    Engine::Disposable scope;
    OnClose onClose;
    bool open = false;
    bool disposed = false;
    // Outlives the state while an ending runs.
    struct Life {
        bool alive = true;
        int endings = 0;
        bool completeAfterEnding = false;
    };
    std::shared_ptr<Life> life = std::make_shared<Life>();
};

}  // namespace Tamsine

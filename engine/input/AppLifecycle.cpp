/*
 * Keeps the app's focus and pause flags in one process-wide state object and publishes each change
 * to subscribers. The two setters follow the same path: drop a repeated value, store the new one,
 * queue a release of held input when the app goes inactive, then notify. Shutdown resets the flags
 * but leaves the subjects alone.
 */
#include "engine/input/AppLifecycle.h"

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/input/InputEvents.h"
#include "engine/rx/Subjects.h"

namespace Engine {
namespace {

// Subscriptions outlive an engine shutdown (engine systems subscribe once per process); only the
// values go back to those of start-up, quietly.
class LifecycleState {
public:
    LifecycleState() : shutdown_(Application::OnShutdown([this] { Reset(); })) {}

    void Reset() {
        // Assigned directly rather than through SetFocus and SetPause, so no subscriber is called
        // and no release is queued during shutdown.
        focused = true;
        paused = false;
    }

    bool focused = true;
    bool paused = false;
    Rx::Subject<bool> focusChanged;
    Rx::Subject<bool> pauseChanged;

private:
    PlayerLoopRegistration shutdown_;
};

LifecycleState& State() {
    static LifecycleState state;
    return state;
}

}  // namespace

bool AppLifecycle::isFocused() {
    ENGINE_ASSERT_MAIN_THREAD("AppLifecycle::isFocused");
    return State().focused;
}

bool AppLifecycle::isPaused() {
    ENGINE_ASSERT_MAIN_THREAD("AppLifecycle::isPaused");
    return State().paused;
}

Rx::Observable<bool> AppLifecycle::focusObservable() {
    ENGINE_ASSERT_MAIN_THREAD("AppLifecycle::focusObservable");
    return State().focusChanged.AsObservable();
}

Rx::Observable<bool> AppLifecycle::pauseObservable() {
    ENGINE_ASSERT_MAIN_THREAD("AppLifecycle::pauseObservable");
    return State().pauseChanged.AsObservable();
}

void AppLifecycle::SetFocus(bool focused) {
    ENGINE_ASSERT_MAIN_THREAD("AppLifecycle::SetFocus");
    auto& state = State();
    if (state.focused == focused) return;
    // Stored before anyone is notified, so a subscriber that calls isFocused sees the new value,
    // and one that sets the same value again returns early instead of recursing.
    state.focused = focused;
    if (!focused) InputEvents::ReleaseAll();
    state.focusChanged.OnNext(focused);
}

void AppLifecycle::SetPause(bool paused) {
    ENGINE_ASSERT_MAIN_THREAD("AppLifecycle::SetPause");
    auto& state = State();
    if (state.paused == paused) return;
    state.paused = paused;
    // Only pausing releases input; resuming just publishes false. The release is queued before
    // subscribers run, so events they queue come after it.
    if (paused) InputEvents::ReleaseAll();
    state.pauseChanged.OnNext(paused);
}

}  // namespace Engine

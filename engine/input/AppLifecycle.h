#pragma once

#include "engine/rx/Observable.h"

namespace Engine {

// Whether the app has the focus and whether it is paused (sent to the background). The window
// layer reports changes; behaviours follow the streams. Main thread only.
class AppLifecycle {
public:
    // True at start-up.
    static bool isFocused();
    // False at start-up.
    static bool isPaused();

    // The new value at each change, published at once.
    static Rx::Observable<bool> focusObservable();
    static Rx::Observable<bool> pauseObservable();

    // Reports a change; the same value again publishes nothing. Losing the focus or pausing also
    // ends every held pointer, key and mouse button (InputEvents::ReleaseAll), as a phone does.
    static void SetFocus(bool focused);
    static void SetPause(bool paused);
};

}  // namespace Engine

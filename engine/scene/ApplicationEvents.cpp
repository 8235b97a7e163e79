/*
 * Passes focus and pause changes straight on to the lifecycle, first asserting that the call comes
 * in on the main thread.
 */
#include "engine/scene/ApplicationEvents.h"

#include "engine/core/MainThread.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

void ApplicationEvents::NotifyFocus(bool hasFocus) {
    ENGINE_ASSERT_MAIN_THREAD("ApplicationEvents::NotifyFocus");
    Detail::Lifecycle::NotifyFocus(hasFocus);
}

void ApplicationEvents::NotifyPause(bool paused) {
    ENGINE_ASSERT_MAIN_THREAD("ApplicationEvents::NotifyPause");
    Detail::Lifecycle::NotifyPause(paused);
}

}  // namespace Engine

#include "engine/input/EnhancedTouch.h"

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

struct EnhancedTouchState {
    EnhancedTouchState()
        : shutdown(Application::OnShutdown([this] {
              // Drops the enables of all users at once, however many were outstanding.
              enableCount = 0;
              replacement.reset();
          })) {}

    int enableCount = 0;
    std::optional<std::vector<Touch>> replacement;
    PlayerLoopRegistration shutdown;
};

EnhancedTouchState& EnhancedTouchStateOf(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    static EnhancedTouchState state;
    return state;
}

}  // namespace

void EnhancedTouch::Enable() { ++EnhancedTouchStateOf("EnhancedTouch::Enable").enableCount; }

void EnhancedTouch::Disable() {
    auto& state = EnhancedTouchStateOf("EnhancedTouch::Disable");
    // Stops at zero: a stray Disable must not push the count to -1, where the next Enable would
    // only bring it back to 0 and leave support off.
    if (state.enableCount > 0) --state.enableCount;
}

bool EnhancedTouch::enabled() { return EnhancedTouchStateOf("EnhancedTouch::enabled").enableCount > 0; }

std::vector<Touch> EnhancedTouch::activeTouches() {
    auto& state = EnhancedTouchStateOf("EnhancedTouch::activeTouches");
    if (state.enableCount <= 0)
        throw InvalidOperationException("Enhanced touch support has not been enabled; call EnhancedTouch::Enable.");
    // Tests whether a list was set, not whether it has touches: an empty replacement means no
    // fingers and still hides the real input.
    if (state.replacement) return *state.replacement;
    return Input::touches();
}

void EnhancedTouch::ReplaceActiveTouches(std::optional<std::vector<Touch>> touches) {
    EnhancedTouchStateOf("EnhancedTouch::ReplaceActiveTouches").replacement = std::move(touches);
}

}  // namespace Engine

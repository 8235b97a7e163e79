/*
 * Answers the game's questions about touches, mouse and keys from the shared InputState, without
 * processing any events itself. Each query that reads state goes through one accessor that asserts
 * the main thread. Key queries for mouse codes are redirected to the button queries, so both ways
 * of asking agree.
 */
#include "engine/input/Input.h"

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/input/InputState.h"

namespace Engine {
namespace {

using Detail::InputState;

InputState& Inputs(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    return InputState::Get();
}

// Throws before the value is used as an array index; a negative number cast to size_t would
// otherwise become a huge one.
std::size_t ButtonIndex(int button) {
    if (button < 0 || button >= InputState::MouseButtonCount) throw ArgumentException("Invalid mouse button index.", "button");
    return static_cast<std::size_t>(button);
}

// KeyCode::Mouse0 to Mouse6 as a button index, or -1.
int MouseButtonOf(KeyCode key) {
    // Mouse2 gives 2, while the code just below Mouse0 gives -1 and one past the last button fails
    // the upper test; both of those count as ordinary keys.
    const int offset = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    return offset >= 0 && offset < InputState::MouseButtonCount ? offset : -1;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(Inputs("Input::touchCount").touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = Inputs("Input::GetTouch").touches();
    // The size is cast to int so that the comparison stays signed. With no touches even index 0
    // throws.
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw ArgumentOutOfRangeException("index", "Index out of bounds.");
    return touches[static_cast<std::size_t>(index)];
}

// Returned by value, so a caller can keep or change the list without touching the input state.
std::vector<Touch> Input::touches() { return Inputs("Input::touches").touches(); }

bool Input::touchSupported() { return true; }

std::string Input::compositionString() { return Inputs("Input::compositionString").compositionString; }

IMECompositionMode Input::imeCompositionMode() { return Inputs("Input::imeCompositionMode").imeCompositionMode; }

void Input::SetImeCompositionMode(IMECompositionMode mode) {
    // Written straight into the state, so a getter called right after sees it; unlike key events
    // it does not wait for the next frame.
    Inputs("Input::SetImeCompositionMode").imeCompositionMode = mode;
}

bool Input::multiTouchEnabled() { return Inputs("Input::multiTouchEnabled").multiTouchEnabled; }

void Input::SetMultiTouchEnabled(bool enabled) { Inputs("Input::SetMultiTouchEnabled").multiTouchEnabled = enabled; }

Vector3 Input::mousePosition() { return Inputs("Input::mousePosition").mousePosition; }

bool Input::GetMouseButton(int button) { return Inputs("Input::GetMouseButton").buttonHeld[ButtonIndex(button)]; }

bool Input::GetMouseButtonDown(int button) {
    return Inputs("Input::GetMouseButtonDown").buttonDown[ButtonIndex(button)];
}

bool Input::GetMouseButtonUp(int button) { return Inputs("Input::GetMouseButtonUp").buttonUp[ButtonIndex(button)]; }

Vector2 Input::mouseScrollDelta() { return Inputs("Input::mouseScrollDelta").scrollDelta; }

bool Input::GetKey(KeyCode key) {
    // Mouse codes must be diverted here: InputEvents::KeyDown refuses them, so a look-up among the
    // held keys is the wrong place for a button.
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButton(button);
    return Inputs("Input::GetKey").keysHeld.contains(key);
}

bool Input::GetKeyDown(KeyCode key) {
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButtonDown(button);
    return Inputs("Input::GetKeyDown").keysDown.contains(key);
}

bool Input::GetKeyUp(KeyCode key) {
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButtonUp(button);
    return Inputs("Input::GetKeyUp").keysUp.contains(key);
}

}  // namespace Engine

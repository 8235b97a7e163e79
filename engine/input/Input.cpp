#include "engine/input/Input.h"

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/input/InputState.h"

namespace Engine {
namespace {

using Detail::InputState;

InputState& State(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    return InputState::Get();
}

std::size_t ButtonIndex(int button) {
    if (button < 0 || button >= InputState::MouseButtonCount) throw ArgumentException("Invalid mouse button index.", "button");
    return static_cast<std::size_t>(button);
}

// KeyCode::Mouse0 to Mouse6 as a button index, or -1.
int MouseButtonOf(KeyCode key) {
    const int offset = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    return offset >= 0 && offset < InputState::MouseButtonCount ? offset : -1;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State("Input::touchCount").touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State("Input::GetTouch").touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw ArgumentOutOfRangeException("index", "Index out of bounds.");
    return touches[static_cast<std::size_t>(index)];
}

std::vector<Touch> Input::touches() { return State("Input::touches").touches(); }

bool Input::touchSupported() { return true; }

std::string Input::compositionString() { return State("Input::compositionString").compositionString; }

IMECompositionMode Input::imeCompositionMode() { return State("Input::imeCompositionMode").imeCompositionMode; }

void Input::SetImeCompositionMode(IMECompositionMode mode) {
    State("Input::SetImeCompositionMode").imeCompositionMode = mode;
}

bool Input::multiTouchEnabled() { return State("Input::multiTouchEnabled").multiTouchEnabled; }

void Input::SetMultiTouchEnabled(bool enabled) { State("Input::SetMultiTouchEnabled").multiTouchEnabled = enabled; }

Vector3 Input::mousePosition() { return State("Input::mousePosition").mousePosition; }

bool Input::GetMouseButton(int button) { return State("Input::GetMouseButton").buttonHeld[ButtonIndex(button)]; }

bool Input::GetMouseButtonDown(int button) {
    return State("Input::GetMouseButtonDown").buttonDown[ButtonIndex(button)];
}

bool Input::GetMouseButtonUp(int button) { return State("Input::GetMouseButtonUp").buttonUp[ButtonIndex(button)]; }

Vector2 Input::mouseScrollDelta() { return State("Input::mouseScrollDelta").scrollDelta; }

bool Input::GetKey(KeyCode key) {
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButton(button);
    return State("Input::GetKey").keysHeld.contains(key);
}

bool Input::GetKeyDown(KeyCode key) {
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButtonDown(button);
    return State("Input::GetKeyDown").keysDown.contains(key);
}

bool Input::GetKeyUp(KeyCode key) {
    if (int button = MouseButtonOf(key); button >= 0) return GetMouseButtonUp(button);
    return State("Input::GetKeyUp").keysUp.contains(key);
}

}  // namespace Engine

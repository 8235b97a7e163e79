/*
 * Thin reads of the engine's touch and mouse state that the gesture processors poll. Nothing is
 * kept between calls, so each call asks the engine again.
 */
#include "app/utility/input/GestureTouches.h"

#include <algorithm>

#include "engine/input/EnhancedTouch.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace Tamsine::Input::Detail {

std::vector<Engine::Touch> ActiveTouches() { return Engine::EnhancedTouch::activeTouches(); }

int TouchesInProgress(const std::vector<Engine::Touch>& touches) {
    return static_cast<int>(
        std::count_if(touches.begin(), touches.end(), [](const Engine::Touch& t) { return t.isInProgress(); }));
}

// The engine gives a three-part position; z is dropped here because the gestures compute in the
// screen plane.
Engine::Vector2 MousePosition() {
    const Engine::Vector3 position = Engine::Input::mousePosition();
    return {position.x, position.y};
}

bool LeftAltHeld() { return Engine::Input::GetKey(Engine::KeyCode::LeftAlt); }

bool LeftButtonHeld() { return Engine::Input::GetMouseButton(0); }

// True just in the frame of the press, unlike LeftButtonHeld.
bool LeftButtonPressedThisFrame() { return Engine::Input::GetMouseButtonDown(0); }

bool LeftButtonReleasedThisFrame() { return Engine::Input::GetMouseButtonUp(0); }

}  // namespace Tamsine::Input::Detail

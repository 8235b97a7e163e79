#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Touch.h"

namespace Tamsine::Input::Detail {

// The platform's active touches of this frame (the extended touch support must be on).
std::vector<Engine::Touch> ActiveTouches();
// Active touches that neither ended nor were cancelled.
int TouchesInProgress(const std::vector<Engine::Touch>& touches);

// The mouse for the desktop variants.
Engine::Vector2 MousePosition();
bool LeftAltHeld();
bool LeftButtonHeld();
bool LeftButtonPressedThisFrame();
bool LeftButtonReleasedThisFrame();

}  // namespace Tamsine::Input::Detail

#pragma once

#include "engine/core/Vector2.h"

namespace Tamsine {

// Screen points as canvas positions, with the canvas size set once by the application shell.
class CanvasExtension {
public:
    // (0, 0) until SetStaticValues.
    static Engine::Vector2 CanvasSize();
    static void SetStaticValues(Engine::Vector2 canvasSize);
    // The screen position in canvas units with the origin at the canvas centre, through the main
    // camera's viewport (the whole screen when there is no main camera).
    static Engine::Vector2 PointerToPos(Engine::Vector2 screenPosition);
};

}  // namespace Tamsine

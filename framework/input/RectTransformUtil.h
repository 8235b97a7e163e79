#pragma once

#include "engine/core/Rect.h"

namespace Engine {
class RectTransform;
}

namespace Brivel::Input {

// Where a UI rectangle lies on the screen, for fields the platform draws over it.
class RectTransformUtil {
public:
    // The rectangle in screen pixels: x from the left, y from the top of the screen to its top
    // edge. A world-space canvas is logged and its world position taken as it stands.
    static Engine::Rect GetNativeRect(const Engine::RectTransform& rect);
    // The nearest scaler's factor: 1 without one; for scale-with-screen-size with expand, the
    // smaller of the screen-to-reference ratios; any other setting is logged and counts as 1.
    static float GetScaleFactor(const Engine::RectTransform& rect);
};

}  // namespace Brivel::Input

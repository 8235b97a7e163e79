#pragma once

#include "engine/core/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Brivel::UI {

class RectTransformExtension {
public:
    // The rectangle's size after layout: its object is activated for the measurement (and put back
    // as it was), and a content size fitter on it is laid out first. ArgumentNullException for null.
    static Engine::Vector2 GetActualRectSize(Engine::RectTransform* rect);
};

}  // namespace Brivel::UI

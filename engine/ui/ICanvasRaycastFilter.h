#pragma once

#include "engine/core/Vector2.h"

namespace Engine {

class Camera;

// A component that can veto raycasts hitting the graphics on its object and below.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};

}  // namespace Engine

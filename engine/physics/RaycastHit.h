#pragma once

#include "engine/core/Vector3.h"

namespace Engine {

class Collider;

// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    // The outward normal of the face hit, in world space (the ray's reverse when it starts inside).
    Vector3 normal;
    // From the ray's origin to the point, in world units.
    float distance = 0;
};

}  // namespace Engine

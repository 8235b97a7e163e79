#pragma once

#include <limits>
#include <vector>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/LayerMask.h"

namespace Engine {

class Camera;
struct Vector2;

// Rays against the enabled colliders of GameObjects active in the hierarchy, on the layers of a
// mask. Main thread only.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit; false when nothing is hit. Equal distances go to the collider made first.
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                        int layerMask = LayerMask::Everything());
    // Every collider hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = LayerMask::Everything());

    // The ray from the camera's near plane through a screen point (pixels of its target from the
    // bottom-left corner).
    static Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint);
};

}  // namespace Engine

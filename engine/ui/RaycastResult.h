#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class BaseRaycaster;
class GameObject;

// One object found under a screen point by a raycaster.
struct RaycastResult {
    RaycastResult() = default;

    // The object hit; reads as missing once it is destroyed.
    ObjectRef<GameObject> gameObject;
    // The raycaster that found it.
    ObjectRef<BaseRaycaster> module;
    // From the event camera to the hit along the ray (0 on overlay canvases).
    float distance = 0;
    // Its position in the raycast's result list before sorting.
    float index = 0;
    // The graphic's place in its canvas's draw order.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const;
    void Clear() { *this = RaycastResult(); }
};

}  // namespace Engine

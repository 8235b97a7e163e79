#pragma once

#include "engine/core/Vector3.h"

namespace Engine {

// A half line from `origin` along `direction` (normalised on construction; a zero direction stays
// zero and hits nothing).
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine

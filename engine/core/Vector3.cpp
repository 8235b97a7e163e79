/*
 * Defines Vector3's index access, text output and smoothing, with the spring itself left to the
 * template shared with Vector2.
 */
#include "engine/core/Vector3.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Exceptions.h"
#include "engine/core/VectorSmoothDamp.h"

namespace Engine {

float Vector3::operator[](int index) const {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3 index!");
    }
}

float& Vector3::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3 index!");
    }
}

// currentVelocity is both input and output: the caller keeps it between steps of one motion,
// starting from zero for a motion at rest, and the template resets it to zero when a step would
// pass the target.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return VectorDetail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector3::ToString() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", x, y, z);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Vector3 v) { return out << v.ToString(); }

}  // namespace Engine

/*
 * Defines the Vector2 members that need the exception, formatting or smoothing headers, which
 * keeps those includes out of Vector2.h; the stream operator goes through ToString, so both give
 * the same text.
 */
#include "engine/core/Vector2.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Exceptions.h"
#include "engine/core/VectorSmoothDamp.h"

namespace Engine {

float Vector2::operator[](int index) const {
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2 index!");
    }
}

// Hands out a reference to the member itself, so v[1] = 5 writes y.
float& Vector2::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2 index!");
    }
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return VectorDetail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector2::ToString() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", x, y);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << v.ToString(); }

}  // namespace Engine

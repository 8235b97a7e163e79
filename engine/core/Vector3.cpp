#include "engine/core/Vector3.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Exceptions.h"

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

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float k = omega * deltaTime;
    float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    Vector3 change = current - target;
    Vector3 originalTarget = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never overshoot the target.
    if (Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

std::string Vector3::ToString() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", x, y, z);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Vector3 v) { return out << v.ToString(); }

}  // namespace Engine

#pragma once

// Shared by Vector2 and Vector3; not part of the public API.

#include "engine/core/Mathf.h"

namespace Engine::VectorDetail {

// The critically damped spring of Mathf::SmoothDamp for a vector type with ClampMagnitude, Dot and
// zero; the step is capped by length and an overshoot along the approach stops at the target.
template <class V>
V SmoothDamp(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float k = omega * deltaTime;
    float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    V change = current - target;
    V originalTarget = target;
    change = V::ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    if (V::Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        currentVelocity = V::zero();
    }
    return output;
}

}  // namespace Engine::VectorDetail

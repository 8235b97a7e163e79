#pragma once

#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {

// A sphere that colliding spring bone tips are pushed out of (the test is planar, the push is not).
class SpringCollider : public Engine::MonoBehaviour {
public:
    float radius = 0.5f;
    // The radius the step uses: a copy of `radius` taken when the component wakes.
    float RadiusInternal = 0.5f;

protected:
    void Awake() override;
};

}  // namespace Tamsine

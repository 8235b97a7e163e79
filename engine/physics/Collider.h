#pragma once

#include <vector>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace Engine {

// A shape that rays can hit, placed by its GameObject's transform. Only rays meet colliders here:
// nothing moves or collides. Main thread only.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    // The first point of this collider along the ray within `maxDistance`; false when there is none.
    // Works whether or not the collider is enabled.
    virtual bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const = 0;

    // The live colliders, in creation order.
    static const std::vector<Collider*>& All();

protected:
    void OnDestroyObject() override;

private:
    void Unregister();

    bool enabled_ = true;
    bool registered_ = false;
};

}  // namespace Engine

#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A box in its GameObject's local space: `center` and `size` (full edge lengths). A size of 0 on an
// axis makes a rectangle in that plane, hit from either side. Negative sizes count as their
// magnitude. Rays through an edge or corner hit it.
class BoxCollider final : public Collider {
public:
    BoxCollider();
    ~BoxCollider() override;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value) { center_ = value; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value) { size_ = value; }

    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace Engine

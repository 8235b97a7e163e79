#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vector3 AxisVector(int axis, float sign) {
    return {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
}

}  // namespace

BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

// The slab test in the box's local space, where the transform's scale and rotation are undone;
// the ray's parameter is the same in both spaces, so distances stay in world units.
bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    if (ray.direction.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    const Transform* placement = transform();
    const Matrix4x4& toLocal = placement->worldToLocalMatrix();
    const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 direction = toLocal.MultiplyVector(ray.direction);
    if (direction.sqrMagnitude() == 0 || !std::isfinite(direction.sqrMagnitude())) return false;
    // A ray from nowhere hits nothing; NaN would pass every slab and count as starting inside.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = std::abs(Axis(size_, axis)) * 0.5f;
        const float low = Axis(center_, axis) - half;
        const float high = Axis(center_, axis) + half;
        const float o = Axis(origin, axis);
        const float d = Axis(direction, axis);
        if (d == 0) {
            if (o < low || o > high) return false;
            continue;
        }
        float t0 = (low - o) / d;
        float t1 = (high - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        // Moving towards +axis enters through the low face, whose outward normal is -axis.
        const float sign = d > 0 ? -1.0f : 1.0f;
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (exit < 0) return false;
    const bool inside = enter < 0;
    const float distance = inside ? 0.0f : enter;
    if (distance > maxDistance) return false;

    hitInfo.collider = const_cast<BoxCollider*>(this);
    hitInfo.distance = distance;
    hitInfo.point = ray.GetPoint(distance);
    if (inside || enterAxis < 0) {
        hitInfo.normal = -ray.direction;
    } else {
        const Vector3 local = AxisVector(enterAxis, enterSign);
        // Normals go through the inverse transpose of the local-to-world map.
        const Matrix4x4 normalMap = toLocal.transpose();
        hitInfo.normal = normalMap.MultiplyVector(local).normalized();
    }
    return true;
}

}  // namespace Engine

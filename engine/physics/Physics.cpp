/*
 * Answers ray queries by walking the whole collider list, skipping colliders the shared filter
 * refuses and asking each of the others for its own first hit. One query keeps the nearest hit,
 * the other gathers them all and sorts. A ray for either can be built from a camera and a screen
 * point.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

bool Takes(const Collider& collider, int layerMask) {
    const GameObject* node = collider.gameObject();
    return collider.IsAlive() && collider.enabled() && node && node->activeInHierarchy() &&
           LayerMask(layerMask).Contains(node->layer());
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask) {
    bool found = false;
    for (const Collider* collider : Collider::All()) {
        if (!Takes(*collider, layerMask)) continue;
        RaycastHit hit;
        if (!collider->Raycast(ray, hit, maxDistance)) continue;
        // hitInfo is read only once a hit has been written to it, so its old contents never matter
        // and a miss leaves it untouched.
        if (!found || hit.distance < hitInfo.distance) hitInfo = hit;
        found = true;
    }
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    for (const Collider* collider : Collider::All()) {
        if (!Takes(*collider, layerMask)) continue;
        RaycastHit hit;
        if (collider->Raycast(ray, hit, maxDistance)) hits.push_back(hit);
    }
    // A stable sort keeps equal distances in creation order, so the first entry agrees with the
    // hit Raycast picks.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vector2 screenPoint) {
    const float nearPlane = camera.nearClipPlane();
    const Vector3 start = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearPlane});
    // A second point one unit deeper at the same pixel gives the direction: a near plane of 0.5
    // samples depths 0.5 and 1.5.
    const Vector3 further = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearPlane + 1.0f});
    return Ray(start, further - start);
}

}  // namespace Engine

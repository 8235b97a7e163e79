/*
 * Turns a pointer position into raycast results. It finds the camera on its own GameObject, drops
 * points outside the camera's pixel rectangle, casts a ray through the rest and appends one result
 * per collider hit, in the order Physics returns them. Without a camera it reports nothing.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

PhysicsRaycaster::PhysicsRaycaster() = default;
PhysicsRaycaster::~PhysicsRaycaster() = default;

Camera* PhysicsRaycaster::eventCamera() const {
    // Looked up on first use, and again whenever the cached reference tests empty.
    if (!camera_) camera_ = GetComponent<Camera>();
    return camera_.Get();
}

int PhysicsRaycaster::finalEventMask() const {
    const Camera* camera = eventCamera();
    // A layer must be in both masks: 0b0110 with 0b0011 leaves 0b0010.
    return camera ? (camera->eventMask() & eventMask_) : 0;
}

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Camera* camera = eventCamera();
    if (!camera) return;
    const Vector2 point = eventData.position();
    if (!camera->pixelRect().Contains(point)) return;
    const Ray ray = Physics::ScreenPointToRay(*camera, point);
    // The ray starts on the near plane: the far plane lies the rest of the way off, along the
    // camera's axis; a slanted ray of a perspective camera travels farther to reach that depth.
    float reach = camera->farClipPlane() - camera->nearClipPlane();
    const float along = Vector3::Dot(ray.direction.normalized(), camera->transform()->forward());
    // With near 1 and far 101 the reach is 100; a ray 60 degrees off the axis has along 0.5 and so
    // gets 200. The test also keeps a zero from being divided by.
    if (along > 0) reach /= along;
    const std::vector<RaycastHit> hits = Physics::RaycastAll(ray, reach, finalEventMask());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const RaycastHit& hit = hits[i];
        RaycastResult result;
        result.gameObject = hit.collider->gameObject();
        result.module = this;
        result.distance = hit.distance;
        // Counts on from what the list already holds: with three earlier entries, the first hit
        // here gets index 3.
        result.index = static_cast<float>(resultAppendList.size());
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = point;
        result.sortingLayer = 0;
        result.sortingOrder = 0;
        resultAppendList.push_back(result);
    }
}

}  // namespace Engine

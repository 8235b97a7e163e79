#include "engine/physics/PhysicsRaycaster.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

PhysicsRaycaster::PhysicsRaycaster() = default;
PhysicsRaycaster::~PhysicsRaycaster() = default;

Camera* PhysicsRaycaster::eventCamera() const {
    if (!camera_) camera_ = GetComponent<Camera>();
    return camera_.Get();
}

int PhysicsRaycaster::finalEventMask() const {
    const Camera* camera = eventCamera();
    return camera ? (camera->eventMask() & eventMask_) : 0;
}

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Camera* camera = eventCamera();
    if (!camera) return;
    const Vector2 point = eventData.position();
    if (!camera->pixelRect().Contains(point)) return;
    const Ray ray = Physics::ScreenPointToRay(*camera, point);
    // The ray starts on the near plane: the far plane lies the rest of the way off.
    const float reach = camera->farClipPlane() - camera->nearClipPlane();
    const std::vector<RaycastHit> hits = Physics::RaycastAll(ray, reach, finalEventMask());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const RaycastHit& hit = hits[i];
        RaycastResult result;
        result.gameObject = hit.collider->gameObject();
        result.module = this;
        result.distance = hit.distance;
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

#pragma once

#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/LayerMask.h"
#include "engine/ui/BaseRaycaster.h"

namespace Engine {

// Lets pointer events reach GameObjects with colliders: on a camera's GameObject, it casts a ray
// from the camera through the pointer and reports the colliders hit on the camera's event layers
// (and its own mask), nearest first, up to the camera's far plane. Points outside the camera's
// pixel rectangle hit nothing.
class PhysicsRaycaster : public BaseRaycaster {
public:
    using RequiredComponents = std::tuple<Camera>;

    PhysicsRaycaster();
    ~PhysicsRaycaster() override;

    // Layers this raycaster reports, on top of the camera's event layers; everything by default.
    int eventMask() const { return eventMask_; }
    void SetEventMask(int mask) { eventMask_ = mask; }
    // The camera's event layers with this raycaster's mask.
    int finalEventMask() const;

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* eventCamera() const override;

private:
    int eventMask_ = LayerMask::Everything();
    mutable ObjectRef<Camera> camera_;
};

}  // namespace Engine

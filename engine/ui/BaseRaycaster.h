#pragma once

#include <climits>
#include <vector>

#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Camera;
class PointerEventData;

// Finds what lies under a pointer for the event system. Enabled raycasters active in the
// hierarchy take part in EventSystem::RaycastAll; switching one off makes its objects
// unreachable for pointers.
class BaseRaycaster : public UIBehaviour {
public:
    BaseRaycaster();
    ~BaseRaycaster() override;

    // Appends what lies under eventData.position() to `resultAppendList`.
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    // The camera that turns screen points into rays; null for screen-space overlay.
    virtual Camera* eventCamera() const = 0;
    // Results of raycasters with a higher priority come first (overlay canvases: their sorting
    // order; others: INT_MIN, left to the camera and the hits' own sorting).
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }
    // The outermost raycaster on this object or above it; hits of raycasters with the same root
    // compare by depth.
    BaseRaycaster* rootRaycaster() const;

    // The enabled raycasters, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& GetRaycasters();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasHierarchyChanged() override;
    void OnTransformParentChanged() override;

private:
    mutable ObjectRef<BaseRaycaster> rootRaycaster_;
    mutable bool rootKnown_ = false;
};

}  // namespace Engine

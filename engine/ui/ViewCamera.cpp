/*
 * Finds the camera that shows a UI element and uses it to convert between world, screen and local
 * points. An element is first resolved to its outermost enabled canvas, whose render mode then
 * picks the camera. A null camera is a normal result and is passed on to RectTransformUtility as
 * it is.
 */
#include "engine/ui/ViewCamera.h"

#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {

// The outermost enabled canvas above or on the element, active or not.
const Canvas* TreeCanvasOf(const Transform* element) {
    const Canvas* found = nullptr;
    for (const Transform* at = element; at; at = at->parent()) {
        GameObject* go = at->gameObject();
        if (!go) continue;
        const std::size_t count = go->GetComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            const auto* canvas = dynamic_cast<const Canvas*>(go->GetComponentAtIndex(i));
            if (canvas && canvas->enabled()) {
                // The walk goes on to the root and later finds overwrite earlier ones: for an
                // element in a nested canvas B under canvas A, found is B first and A at the end.
                // The break ends only the search of this object's components.
                found = canvas;
                break;
            }
        }
    }
    return found;
}

}  // namespace

Camera* ViewCameraOf(const Canvas* canvas) {
    if (!canvas) return nullptr;
    switch (canvas->renderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return canvas->worldCamera();
        case RenderMode::WorldSpace:
            if (Camera* camera = canvas->worldCamera()) return camera;
            return Camera::main();
    }
    // Reached only by a render mode value outside the cases above.
    return nullptr;
}

Camera* ViewCameraOf(const Transform* element) { return ViewCameraOf(TreeCanvasOf(element)); }

Vector2 PivotToScreenPoint(const RectTransform* element) {
    // A null element gives the same result as a pivot at screen position (0, 0), so callers that
    // must tell them apart check for null first.
    if (!element) return Vector2::zero();
    return RectTransformUtility::WorldToScreenPoint(ViewCameraOf(element), element->position());
}

bool ScreenPointToLocalPoint(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint) {
    localPoint = Vector2::zero();
    if (!rect) return false;
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, ViewCameraOf(rect), localPoint);
}

}  // namespace Engine

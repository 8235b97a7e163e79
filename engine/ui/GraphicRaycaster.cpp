/*
 * Turns a pointer position into hits on one canvas's graphics and appends them to the caller's
 * result list. The public Raycast takes the graphics from GraphicRegistry, rejects points outside
 * the view and lets the static overload filter and sort the rest into hits_. It then drops hits
 * that are turned away or lie behind the start of the ray, and writes a result for each one left.
 * eventCamera() steers the whole path: when it gives null, the point is treated as plain screen
 * coordinates and distances stay 0.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// The ray from the camera's near plane through the screen point.
Ray ScreenPointToRay(const Camera& camera, Vector2 point) {
    // Two world points under the same pixel, one unit apart in depth, give the direction.
    // Normalizing it makes the distance later measured along the ray a world length.
    const float nearPlane = camera.nearClipPlane();
    const Vector3 start = camera.ScreenToWorldPoint({point.x, point.y, nearPlane});
    const Vector3 further = camera.ScreenToWorldPoint({point.x, point.y, nearPlane + 1.0f});
    return {start, Vector3::Normalize(further - start)};
}

}  // namespace

GraphicRaycaster::GraphicRaycaster() = default;
GraphicRaycaster::~GraphicRaycaster() = default;

Canvas* GraphicRaycaster::canvas() const {
    // Looked up on first use and again while the reference is empty; the cache is mutable so that
    // the const getters can fill it.
    if (!canvas_) canvas_ = GetComponent<Canvas>();
    return canvas_.Get();
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    if (!c) return nullptr;
    const RenderMode mode = c->renderMode();
    if (mode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* camera = c->worldCamera();
    if (mode == RenderMode::ScreenSpaceCamera) return camera;
    return camera ? camera : Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    const Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) {
        // The draw list the canvas joins: a nested canvas that overrides sorting draws on its own.
        const Canvas* drawing = c->drawingCanvas();
        return (drawing ? drawing : c)->renderOrder();
    }
    return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    // This refers to the registry's own list, so no graphic may be registered or unregistered
    // until the static Raycast below has finished with it.
    const std::vector<Graphic*>& canvasGraphics = GraphicRegistry::GetGraphicsForCanvas(c);
    if (canvasGraphics.empty()) return;

    Camera* camera = eventCamera();
    const Vector2 eventPosition = eventData.position();

    // Points outside the screen, or the camera's part of it, hit nothing.
    Vector3 viewport;
    if (camera) {
        viewport = camera->ScreenToViewportPoint({eventPosition.x, eventPosition.y, 0});
    } else {
        viewport = {eventPosition.x / static_cast<float>(Screen::width()),
                    eventPosition.y / static_cast<float>(Screen::height()), 0};
    }
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) return;

    Ray ray{};
    if (camera) ray = ScreenPointToRay(*camera, eventPosition);

    // The static overload appends to its output, so hits of the previous call have to go first.
    hits_.clear();
    Raycast(camera, eventPosition, canvasGraphics, hits_);

    const bool overlay = !camera || c->renderMode() == RenderMode::ScreenSpaceOverlay;
    for (const Hit& hit : hits_) {
        Graphic* graphic = hit.graphic;
        Transform* t = graphic->transform();
        const Vector3 forward = t->forward();
        if (ignoreReversedGraphics_) {
            bool facing;
            if (!camera) {
                // An unrotated graphic gives 1 and is kept; turned 180 degrees about y it gives -1
                // and is skipped, as is one exactly edge-on at 0.
                facing = Vector3::Dot(Vector3::forward(), forward) > 0.0f;
            } else {
                Transform* cameraTransform = camera->transform();
                const Vector3 nearOffset = cameraTransform->forward() * camera->nearClipPlane();
                // With a camera, the view direction runs from the centre of the near plane to the
                // graphic's position, so a graphic off to one side is judged by its own angle.
                // Here edge-on, at 0, still counts as facing.
                facing = Vector3::Dot(t->position() - cameraTransform->position() - nearOffset, forward) >= 0.0f;
            }
            if (!facing) continue;
        }
        float distance = 0.0f;
        if (!overlay) {
            // Ray against the graphic's plane: from origin (0,0,0) along (0,0,1), an unrotated
            // graphic at z = 10 gives 10 / 1 = 10. The negated test below drops NaN as well as
            // negative distances; 0 / 0 arises when the ray lies within the plane.
            distance = Vector3::Dot(forward, t->position() - ray.origin) / Vector3::Dot(forward, ray.direction);
            if (!(distance >= 0.0f)) continue;
        }
        RaycastResult result;
        result.gameObject = graphic->gameObject();
        result.module = this;
        result.distance = distance;
        result.screenPosition = eventPosition;
        // The list may already hold results, so the index continues from them: after three earlier
        // entries this one gets 3.
        result.index = static_cast<float>(resultAppendList.size());
        result.depth = hit.depth;
        result.sortingLayer = 0;
        result.sortingOrder = c->sortingOrder();
        result.worldPosition = ray.origin + ray.direction * distance;
        result.worldNormal = -forward;
        resultAppendList.push_back(result);
    }
}

void GraphicRaycaster::Raycast(Camera* eventCamera, Vector2 pointerPosition, const std::vector<Graphic*>& foundGraphics,
                               std::vector<Hit>& results) {
    for (Graphic* graphic : foundGraphics) {
        if (!graphic->raycastTarget()) continue;
        const int depth = graphic->depth();
        if (depth == -1) continue;
        const CanvasRenderer* renderer = graphic->canvasRenderer();
        // A graphic without a renderer is not rejected here.
        if (renderer && renderer->cull()) continue;
        RectTransform* rect = graphic->rectTransform();
        if (!RectTransformUtility::RectangleContainsScreenPoint(rect, pointerPosition, eventCamera,
                                                                graphic->raycastPadding()))
            continue;
        // The depth is taken at the rectangle's position, not at the point under the pointer.
        if (eventCamera && eventCamera->WorldToScreenPoint(rect->position()).z > eventCamera->farClipPlane()) continue;
        if (graphic->Raycast(pointerPosition, eventCamera)) results.push_back({graphic, depth});
    }
    // Equal depths keep the order of foundGraphics: depths 2, 5, 5 become 5, 5, 2 with the two
    // fives unswapped.
    std::stable_sort(results.begin(), results.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
}

}  // namespace Engine

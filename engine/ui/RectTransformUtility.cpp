/*
 * Converts between screen points and rectangles by casting a ray from the screen and intersecting
 * it with the rectangle's plane. The point lookups build on each other: screen to world, world to
 * local, then the containment test. Pixel snapping goes the other way first, projecting a local
 * point to the screen, rounding it and casting it back. The same camera, or null for an overlay,
 * has to serve both directions or the point would not return to its place.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

// The distance an overlay ray starts in front of the canvas plane.
constexpr float overlayRayStart = 100.0f;

struct PointerRay {
    Vector3 origin;
    Vector3 direction;
    bool isLine = true;  // orthographic rays hit planes behind their origin too
};

// Overlay and orthographic rays share one direction and differ in origin. A perspective ray runs
// from the camera's position through the point on the near plane and starts at that plane.
PointerRay ScreenRay(Vector2 screenPoint, const Camera* camera) {
    if (!camera) return {{screenPoint.x, screenPoint.y, -overlayRayStart}, {0, 0, 1}, true};
    Vector3 origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->nearClipPlane()});
    if (camera->orthographic()) return {origin, camera->transform()->forward(), true};
    return {origin, (origin - camera->transform()->position()).normalized(), false};
}

// The sign of the normal cancels out in the division, so a plane can be hit from either side. An
// overlay ray from z = -100 meets an unrotated plane at z = 0 with -100 / -1 = 100. On false,
// `point` is left untouched.
bool HitPlane(const PointerRay& ray, const Transform* plane, Vector3& point) {
    Vector3 normal = plane->rotation() * Vector3::back();
    float denominator = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero and give a huge or infinite
    // distance.
    if (Mathf::Abs(denominator) < 1e-6f) return false;
    float distance = Vector3::Dot(plane->position() - ray.origin, normal) / denominator;
    if (!ray.isLine && distance < 0) return false;
    point = ray.origin + ray.direction * distance;
    return true;
}

// Null selects the overlay path in ScreenRay and WorldToScreenPoint; a canvas in another mode
// whose worldCamera is null takes it too.
const Camera* CanvasCamera(const Canvas* canvas) {
    if (!canvas || canvas->renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera();
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (!rect) return false;
    return HitPlane(ScreenRay(screenPoint, camera), rect, worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera, Vector4 offset) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect->rect();
    // The insets apply in local space, so they turn and scale with the rectangle.
    Rect inner = Rect::MinMaxRect(r.xMin() + offset.x, r.yMin() + offset.y, r.xMax() - offset.z, r.yMax() - offset.w);
    return inner.Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

// An unrotated, unscaled overlay element at x = 10.3 with a local point at 5.4 lands on screen at
// 15.7, which rounds to 16 and comes back as 5.7.
Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, const Transform* elementTransform, const Canvas* canvas) {
    if (!elementTransform) return point;
    const Camera* camera = CanvasCamera(canvas);
    Vector2 screen = WorldToScreenPoint(camera, elementTransform->TransformPoint({point.x, point.y, 0}));
    screen = {Mathf::Round(screen.x), Mathf::Round(screen.y)};
    Vector3 world;
    // Seen edge-on, the plane can't be hit again, so the point is returned unsnapped.
    if (!HitPlane(ScreenRay(screen, camera), elementTransform, world)) return point;
    Vector3 local = elementTransform->InverseTransformPoint(world);
    return {local.x, local.y};
}

Rect RectTransformUtility::PixelAdjustRect(const RectTransform* rectTransform, const Canvas* canvas) {
    if (!rectTransform) return Rect();
    Rect r = rectTransform->rect();
    Vector2 min = PixelAdjustPoint(r.min(), rectTransform, canvas);
    Vector2 max = PixelAdjustPoint(r.max(), rectTransform, canvas);
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

// All four corners are needed, since under rotation any of them can be an extreme: a square from
// -1 to 1 turned by 45 degrees gives bounds of about -1.414 to 1.414.
Rect RectTransformUtility::TransformedBounds(const Rect& rect, const Matrix4x4& matrix) {
    const Vector3 corners[4] = {{rect.xMin(), rect.yMin(), 0},
                                {rect.xMin(), rect.yMax(), 0},
                                {rect.xMax(), rect.yMax(), 0},
                                {rect.xMax(), rect.yMin(), 0}};
    // Starting from opposite infinities lets the first corner set all four limits.
    float xMin = Mathf::Infinity, yMin = Mathf::Infinity, xMax = -Mathf::Infinity, yMax = -Mathf::Infinity;
    for (const Vector3& corner : corners) {
        const Vector3 p = matrix.MultiplyPoint3x4(corner);
        xMin = Mathf::Min(xMin, p.x);
        yMin = Mathf::Min(yMin, p.y);
        xMax = Mathf::Max(xMax, p.x);
        yMax = Mathf::Max(yMax, p.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace Engine

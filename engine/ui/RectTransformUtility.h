#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace Engine {

class Camera;
class Canvas;
struct Matrix4x4;
class RectTransform;
class Transform;

// Conversions between screen points and UI rectangles. A null camera means screen-space overlay:
// world x and y are screen pixels, rays run along +z.
class RectTransformUtility {
public:
    // Where the ray through the screen point meets the plane of `rect`, in world space; false
    // when the ray runs parallel to it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    // The same point in `rect`'s local space.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    // Whether the point lies inside the rect, its sides moved in by `offset` (left, bottom, right,
    // top; negative widens).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                             Vector4 offset = Vector4::zero());
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    // Snaps a point of `elementTransform` to the canvas's screen pixels.
    static Vector2 PixelAdjustPoint(Vector2 point, const Transform* elementTransform, const Canvas* canvas);
    // The rectangle with its corners snapped to screen pixels (in the element's local space).
    static Rect PixelAdjustRect(const RectTransform* rectTransform, const Canvas* canvas);
    // The x-y bounding box of `rect`'s corners moved by `matrix` (a local rectangle in a canvas's
    // space, say).
    static Rect TransformedBounds(const Rect& rect, const Matrix4x4& matrix);
};

}  // namespace Engine

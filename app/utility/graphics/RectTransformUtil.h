#pragma once

#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"

namespace Engine {
class PointerEventData;
class RectTransform;
}  // namespace Engine

namespace Tamsine {

// Geometry of UI rectangles for the app's screens: overlap and containment tests, the screen
// rectangle of an element for native views, pointer-beyond-edge tests for drag scrolling, and
// small setters. Corners come bottom-left, top-left, top-right, bottom-right.
class RectTransformUtil {
public:
    using Corners = std::array<Engine::Vector3, 4>;

    // The two rectangles' world corners overlap: a corner of one inside the other, or a crossing.
    static bool IsOverlapping(const Engine::RectTransform& rect1, const Engine::RectTransform& rect2);
    // The point lies inside the quadrilateral (x and y only; even-odd crossing test).
    static bool IsPointInsideRect(Engine::Vector3 point, const Corners& corners);
    // The rectangles overlap as a plus sign: neither has a corner inside the other.
    static bool IsRectCross(const Corners& corners1, const Corners& corners2);

    // The scale of the canvas the rectangle belongs to: 1 without a scaler; for a scaler that
    // scales with the screen and expands, the smaller of the screen-to-reference ratios; any other
    // setting logs an error and gives 1.
    static float GetScaleFactor(const Engine::RectTransform& rect);
    // The element's rectangle in screen pixels, y measured from the top of the screen.
    static Engine::Rect GetScreenRect(const Engine::RectTransform& rect);

    // offsetMin = (left, bottom), offsetMax = (-right, -top).
    static void SetStretchedRectOffset(Engine::RectTransform& rect, float left, float top, float right, float bottom);
    static void SetStretchedRectRight(Engine::RectTransform& rect, float right);

    // The axis-aligned box of the world corners in x and y (z centre and extent 0).
    static Engine::Bounds GetBounds(const Engine::RectTransform& rect);

    // Where the pointer lies against the rectangle's bounds, its screen position taken onto the
    // rectangle's plane with the camera that pressed it. "Left side over" means beyond the right
    // edge and "right side over" beyond the left edge: a drag that leaves the viewport scrolls the
    // content left while IsLeftSideOver holds and right while IsRightSideOver holds.
    static bool IsUpsideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    static float UpsideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    static bool IsDownsideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    static float DownsideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    static bool IsLeftSideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    static float LeftSideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    static bool IsRightSideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    static float RightSideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    // The pointer's world point (z 0) lies in the bounds, edges included.
    static bool Contains(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
    // All four corners of the target's bounds (z 0) lie in the rectangle's bounds.
    static bool Contains(const Engine::RectTransform& rect, const Engine::RectTransform& target);

    static void SetAnchoredPositionX(Engine::RectTransform& rect, float x, bool isAdd = false);
    static void SetAnchoredPositionY(Engine::RectTransform& rect, float y, bool isAdd = false);
    static void SetWidth(Engine::RectTransform& rect, float width);
    static void SetHeight(Engine::RectTransform& rect, float height);

    // The pointer's screen position on the rectangle's plane, in world space.
    static Engine::Vector3 PointerWorldPoint(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData);
};

}  // namespace Tamsine

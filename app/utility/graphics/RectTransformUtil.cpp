/*
 * Reduces UI rectangles to world corners or to their axis-aligned bounds and answers geometry
 * questions from those. The overlap tests work on the corners themselves, while the pointer and
 * containment tests use GetBounds, so for a rotated element they measure against its enclosing
 * box. Pointer tests first bring the event's position onto the rectangle's plane through
 * PointerWorldPoint, and their deltas are therefore in world units. No state is kept between
 * calls: results follow the transforms as they stand at that moment.
 */
#include "app/utility/graphics/RectTransformUtil.h"

#include "framework/input/RectTransformUtil.h"

#include <algorithm>

#include "engine/core/EnumInfo.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

using Engine::Vector3;

RectTransformUtil::Corners WorldCorners(const Engine::RectTransform& rect) { return rect.GetWorldCorners(); }

// One of the two crossing patterns for one shift: signs of a - b per corner, in x and in y.
bool CrossPattern(const RectTransformUtil::Corners& a, const RectTransformUtil::Corners& b, int shift, bool second) {
    // Per corner k: x of a greater than b, y of a greater than b (pattern 1; pattern 2 reverses).
    static constexpr bool XGreater[4] = {true, true, false, false};
    // Pattern 1 is a tall, narrow a through a wide, low b. With a at x 4..6, y 0..10 and b at x
    // 0..10, y 4..6, the bottom-left corners give 4 > 0 in x and 0 < 4 in y, matching true and
    // false at index 0. Pattern 2 swaps the roles.
    static constexpr bool YGreater[4] = {false, true, true, false};
    for (int k = 0; k < 4; ++k) {
        // The shift pairs b's corner k with a later corner of a, so a rectangle turned by quarter
        // turns, whose corner list starts elsewhere, can still match.
        const Vector3& p = a[static_cast<std::size_t>((k + shift) % 4)];
        const Vector3& q = b[static_cast<std::size_t>(k)];
        const bool xGreater = XGreater[k] != second;
        const bool yGreater = YGreater[k] != second;
        // The comparisons are strict and negated, so an equal or NaN coordinate fails the pattern.
        if (xGreater ? !(p.x > q.x) : !(p.x < q.x)) return false;
        if (yGreater ? !(p.y > q.y) : !(p.y < q.y)) return false;
    }
    return true;
}

}  // namespace

bool RectTransformUtil::IsPointInsideRect(Vector3 point, const Corners& corners) {
    bool inside = false;
    // j trails i by one, so the edges run 3-0, 0-1, 1-2, 2-3 and close the outline.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const Vector3& ci = corners[static_cast<std::size_t>(i)];
        const Vector3& cj = corners[static_cast<std::size_t>(j)];
        // An edge counts when its ends lie on different sides of the point's y and the crossing is
        // to the right of the point. The first test is false for a horizontal edge, which also
        // keeps the division away from zero. For an upright box the left and bottom edges count as
        // inside, the right and top ones as outside.
        if ((point.y < cj.y) != (point.y < ci.y) && point.x < ci.x + (point.y - ci.y) * (cj.x - ci.x) / (cj.y - ci.y))
            inside = !inside;
    }
    return inside;
}

bool RectTransformUtil::IsRectCross(const Corners& corners1, const Corners& corners2) {
    for (int shift = 0; shift < 4; ++shift)
        if (CrossPattern(corners1, corners2, shift, false) || CrossPattern(corners1, corners2, shift, true)) return true;
    return false;
}

bool RectTransformUtil::IsOverlapping(const Engine::RectTransform& rect1, const Engine::RectTransform& rect2) {
    const Corners a = WorldCorners(rect1);
    const Corners b = WorldCorners(rect2);
    // Both directions are needed: a small rectangle within a large one has its corners inside, but
    // the large one has none in the small. Upright rectangles that merely touch can count too:
    // with x 0..10 and 10..20 over the same y range, the first one's bottom-right corner lies on
    // the second's inclusive left edge.
    for (std::size_t i = 0; i < 4; ++i)
        if (IsPointInsideRect(a[i], b) || IsPointInsideRect(b[i], a)) return true;
    return IsRectCross(a, b);
}

// The native-field helpers of the input plug-in hold the rule; the app's callers share it.
float RectTransformUtil::GetScaleFactor(const Engine::RectTransform& rect) {
    return Brivel::Input::RectTransformUtil::GetScaleFactor(rect);
}

Engine::Rect RectTransformUtil::GetScreenRect(const Engine::RectTransform& rect) {
    return Brivel::Input::RectTransformUtil::GetNativeRect(rect);
}

void RectTransformUtil::SetStretchedRectOffset(Engine::RectTransform& rect, float left, float top, float right,
                                               float bottom) {
    // The arguments are insets from the anchors. offsetMax is measured from the upper-right
    // anchor, so right and top change sign: an inset of 20 on the right is stored as -20.
    rect.SetOffsetMin({left, bottom});
    rect.SetOffsetMax({-right, -top});
}

void RectTransformUtil::SetStretchedRectRight(Engine::RectTransform& rect, float right) {
    // The present y is passed back so that the top inset survives.
    rect.SetOffsetMax({-right, rect.offsetMax().y});
}

Engine::Bounds RectTransformUtil::GetBounds(const Engine::RectTransform& rect) {
    const Corners corners = WorldCorners(rect);
    // Starts from a real corner, since starting from zero would stretch the box to the world
    // origin.
    Vector3 low{corners[0].x, corners[0].y, 0}, high = low;
    for (const auto& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y), 0};
        high = {std::max(high.x, c.x), std::max(high.y, c.y), 0};
    }
    Engine::Bounds bounds;
    bounds.SetMinMax(low, high);
    return bounds;
}

Vector3 RectTransformUtil::PointerWorldPoint(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    Vector3 world;
    // If the projection fails, the screen position itself serves as the world point, which fits a
    // canvas whose world units are screen pixels.
    if (!Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(&rect, eventData.position(),
                                                                         eventData.pressEventCamera(), world))
        world = {eventData.position().x, eventData.position().y, 0};
    return world;
}

bool RectTransformUtil::IsUpsideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    // A pointer exactly on the edge is not yet over it.
    return PointerWorldPoint(rect, eventData).y > GetBounds(rect).max().y;
}
float RectTransformUtil::UpsideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    // Positive exactly when IsUpsideOver holds: with the upper edge at 300, a pointer at 320 gives
    // 20 and one at 280 gives 0.
    return std::max(PointerWorldPoint(rect, eventData).y - GetBounds(rect).max().y, 0.0f);
}
bool RectTransformUtil::IsDownsideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    return PointerWorldPoint(rect, eventData).y < GetBounds(rect).min().y;
}
float RectTransformUtil::DownsideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    // The operands are swapped against UpsideDelta to keep the distance positive: lower edge 100
    // and pointer 70 give 30.
    return std::max(GetBounds(rect).min().y - PointerWorldPoint(rect, eventData).y, 0.0f);
}
bool RectTransformUtil::IsLeftSideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    return PointerWorldPoint(rect, eventData).x > GetBounds(rect).max().x;
}
float RectTransformUtil::LeftSideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    return std::max(PointerWorldPoint(rect, eventData).x - GetBounds(rect).max().x, 0.0f);
}
bool RectTransformUtil::IsRightSideOver(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    return PointerWorldPoint(rect, eventData).x < GetBounds(rect).min().x;
}
float RectTransformUtil::RightSideDelta(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    return std::max(GetBounds(rect).min().x - PointerWorldPoint(rect, eventData).x, 0.0f);
}

bool RectTransformUtil::Contains(const Engine::RectTransform& rect, const Engine::PointerEventData& eventData) {
    Vector3 point = PointerWorldPoint(rect, eventData);
    // GetBounds is flat at z 0, so a point on a plane at another depth would fail without this.
    point.z = 0;
    return GetBounds(rect).Contains(point);
}

bool RectTransformUtil::Contains(const Engine::RectTransform& rect, const Engine::RectTransform& target) {
    const Engine::Bounds outer = GetBounds(rect);
    const Engine::Bounds inner = GetBounds(target);
    const Vector3 lo = inner.min(), hi = inner.max();
    for (const Vector3& corner : {Vector3{lo.x, lo.y, 0}, Vector3{lo.x, hi.y, 0}, Vector3{hi.x, hi.y, 0},
                                  Vector3{hi.x, lo.y, 0}})
        if (!outer.Contains(corner)) return false;
    return true;
}

void RectTransformUtil::SetAnchoredPositionX(Engine::RectTransform& rect, float x, bool isAdd) {
    Engine::Vector2 position = rect.anchoredPosition();
    // From 10, an x of 5 gives 15 with isAdd and 5 without; y is written back unchanged.
    position.x = isAdd ? position.x + x : x;
    rect.SetAnchoredPosition(position);
}

void RectTransformUtil::SetAnchoredPositionY(Engine::RectTransform& rect, float y, bool isAdd) {
    Engine::Vector2 position = rect.anchoredPosition();
    position.y = isAdd ? position.y + y : y;
    rect.SetAnchoredPosition(position);
}

void RectTransformUtil::SetWidth(Engine::RectTransform& rect, float width) {
    // sizeDelta is relative to the anchors, so this is the real width when the left and right
    // anchors coincide; with anchors 400 apart, 100 would give 500.
    rect.SetSizeDelta({width, rect.sizeDelta().y});
}

void RectTransformUtil::SetHeight(Engine::RectTransform& rect, float height) {
    rect.SetSizeDelta({rect.sizeDelta().x, height});
}

}  // namespace Tamsine

/*
 * Turns a safe rectangle in pixels into anchor fractions and canvas-unit insets at construction,
 * then applies them to rectangles in place. Reduction works with the fractions and Expansion with
 * the insets, so neither reads the screen again. Expansion adds to the current offsets, so a
 * second call with the same direction widens the target once more.
 */
#include "framework/ui/SafeAreaHandler.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"

namespace Brivel::UI {
namespace {

using Engine::Vector2;

// The square of 1e-5 in single precision: below it two points count as equal.
constexpr float ZeroLengthSquared = 9.9999994e-11f;

bool NearlyZero(Vector2 v) { return v.x * v.x + v.y * v.y < ZeroLengthSquared; }

// Below the lower bound gives the lower bound, otherwise above the upper gives the upper.
float ClampInto(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

Vector2 ClampInto(Vector2 value, Vector2 lower, Vector2 upper) {
    return {ClampInto(value.x, lower.x, upper.x), ClampInto(value.y, lower.y, upper.y)};
}

}  // namespace

// Both screen sides must be non-zero, since the fractions and ratios are divided by them.
SafeAreaHandler::SafeAreaHandler(Vector2 canvasSize, Vector2 screenSize, Engine::Rect safeArea) {
    const float sw = screenSize.x, sh = screenSize.y;
    anchorMin_ = {safeArea.x() / sw, safeArea.y() / sh};
    anchorMax_ = {(safeArea.x() + safeArea.width()) / sw, (safeArea.y() + safeArea.height()) / sh};

    const float widthRatio = canvasSize.x / sw;
    const float heightRatio = canvasSize.y / sh;
    // The larger ratio applies to both axes: a 1080 x 1920 canvas on a 1080 x 2400 screen gives 1
    // and 0.8, so scale is 1 and a bottom inset of 120 pixels becomes 120 units.
    const float scale = widthRatio > heightRatio ? widthRatio : heightRatio;

    const float left = sw * anchorMin_.x * scale;
    const float bottom = sh * anchorMin_.y * scale;
    // The far insets are what is left beyond the upper corner: a safe area from y 120 with height
    // 2200 ends at 2320, which leaves 80 of 2400 at the top.
    const float right = (sw - sw * anchorMax_.x) * scale;
    const float top = (sh - sh * anchorMax_.y) * scale;
    expansion_ = Engine::Rect(left, bottom, right, top);
    // Takes the same four insets in a different order from expansion_.
    safeAreaSize_ = Brivel::UI::SafeAreaSize(top, bottom, right, left);
}

// Keeps Expansion from dividing by zero on a target scaled to nothing.
float SafeAreaHandler::GetSafeScale(float scale) { return scale == 0 ? 1.0f : scale; }

void SafeAreaHandler::Reduction(Engine::RectTransform* target) const {
    if (!target) return;
    // No safe area known: leave the layout alone.
    if (NearlyZero(anchorMin_) && NearlyZero(anchorMax_)) return;
    // Anchors already inside stay as they are; a full stretch from (0, 0) to (1, 1) becomes
    // exactly the safe area.
    target->SetAnchorMin(ClampInto(target->anchorMin(), anchorMin_, anchorMax_));
    target->SetAnchorMax(ClampInto(target->anchorMax(), anchorMin_, anchorMax_));
}

void SafeAreaHandler::Expansion(Engine::RectTransform* target, ExpansionDirection direction) const {
    if (!target) return;
    const Engine::Vector3 scale = target->localScale();
    // Dividing by the scale cancels it out: at scale 2 an inset of 120 adds 60, which is drawn as
    // 120.
    const float vertical = GetSafeScale(scale.y);
    const float horizontal = GetSafeScale(scale.x);
    const bool all = direction == ExpansionDirection::All;
    // Top and right push offsetMax up, bottom and left push offsetMin down. Each block reads the
    // offset afresh, so with All the right side keeps the y that the top side has just written.
    if (all || direction == ExpansionDirection::Top) {
        Vector2 offset = target->offsetMax();
        offset.y += expansion_.height() / vertical;
        target->SetOffsetMax(offset);
    }
    if (all || direction == ExpansionDirection::Bottom) {
        Vector2 offset = target->offsetMin();
        offset.y -= expansion_.y() / vertical;
        target->SetOffsetMin(offset);
    }
    if (all || direction == ExpansionDirection::Right) {
        Vector2 offset = target->offsetMax();
        offset.x += expansion_.width() / horizontal;
        target->SetOffsetMax(offset);
    }
    if (all || direction == ExpansionDirection::Left) {
        Vector2 offset = target->offsetMin();
        offset.x -= expansion_.x() / horizontal;
        target->SetOffsetMin(offset);
    }
}

}  // namespace Brivel::UI

/*
 * Places a UI rectangle by writing its anchors, pivot and size from fixed points. SetAlignment
 * looks one point up in a table and gives it to both anchors and the pivot, while the fill, band
 * and column presets pick an anchor pair and end in SetStretch. The overloads without a pivot
 * supply one on the preset's own edge or centre line and pass on to the overload that takes it. No
 * state is kept between calls.
 */
#include "framework/core/RectTransformExtension.h"

#include <array>
#include <cstddef>

#include "engine/core/Exceptions.h"
#include "engine/scene/RectTransform.h"

namespace Brivel {
namespace {

using Engine::Vector2;

// Indexed by the anchor's number: rows top to bottom, columns left to right.
constexpr std::array<Vector2, 9> AlignmentTable = {{
    {0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f},
    {0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f},
    {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f},
}};

Engine::RectTransform& Checked(Engine::RectTransform* rect) {
    if (!rect) throw Engine::ArgumentNullException("rect");
    return *rect;
}

}  // namespace

Vector2 RectTransformExtension::AlignmentPoint(Engine::TextAnchor anchor) {
    const auto index = static_cast<std::size_t>(anchor);
    // A negative anchor becomes a huge unsigned index, so this one test rejects both ends. Index 5
    // passes and gives row 1, column 2: (1, 0.5).
    if (index >= AlignmentTable.size())
        throw Engine::ArgumentOutOfRangeException("anchor", "The anchor is not one of the nine positions.");
    return AlignmentTable[index];
}

void RectTransformExtension::SetAlignment(Engine::RectTransform* rect, Engine::TextAnchor anchor) {
    auto& target = Checked(rect);
    // Looked up before the first setter, so an invalid anchor throws with the rectangle unchanged.
    const Vector2 point = AlignmentPoint(anchor);
    target.SetAnchorMin(point);
    target.SetAnchorMax(point);
    target.SetPivot(point);
    target.SetAnchoredPosition(Vector2::zero());
}

void RectTransformExtension::SetStretch(Engine::RectTransform* rect, Vector2 anchorMin, Vector2 anchorMax,
                                        Vector2 pivot, Vector2 size) {
    auto& target = Checked(rect);
    target.SetPivot(pivot);
    target.SetAnchorMin(anchorMin);
    target.SetAnchorMax(anchorMax);
    // The size adds to the span between the anchors: where they differ, 0 means the whole span;
    // where they coincide, it is the size itself.
    target.SetSizeDelta(size);
}

void RectTransformExtension::Stretch(Engine::RectTransform* rect) {
    SetStretch(rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
}

void RectTransformExtension::TopStretch(Engine::RectTransform* rect, float height) {
    TopStretch(rect, {0.5f, 1}, height);
}
void RectTransformExtension::TopStretch(Engine::RectTransform* rect, Vector2 pivot, float height) {
    // Both anchors lie at y = 1 and span x from 0 to 1, so in a parent 800 wide a height of 40
    // gives a band of 800 by 40.
    SetStretch(rect, {0, 1}, {1, 1}, pivot, {0, height});
}

void RectTransformExtension::MiddleStretch(Engine::RectTransform* rect, float height) {
    MiddleStretch(rect, {0.5f, 0.5f}, height);
}
void RectTransformExtension::MiddleStretch(Engine::RectTransform* rect, Vector2 pivot, float height) {
    SetStretch(rect, {0, 0.5f}, {1, 0.5f}, pivot, {0, height});
}

void RectTransformExtension::BottomStretch(Engine::RectTransform* rect, float height) {
    BottomStretch(rect, {0.5f, 0}, height);
}
void RectTransformExtension::BottomStretch(Engine::RectTransform* rect, Vector2 pivot, float height) {
    SetStretch(rect, {0, 0}, {1, 0}, pivot, {0, height});
}

void RectTransformExtension::LeftStretch(Engine::RectTransform* rect, float width) {
    LeftStretch(rect, {0, 0.5f}, width);
}
void RectTransformExtension::LeftStretch(Engine::RectTransform* rect, Vector2 pivot, float width) {
    // The axes swap roles here: the anchors share x = 0 and span y, so the width is absolute and
    // the 0 follows the parent's height.
    SetStretch(rect, {0, 0}, {0, 1}, pivot, {width, 0});
}

void RectTransformExtension::CenterStretch(Engine::RectTransform* rect, float width) {
    CenterStretch(rect, {0.5f, 0.5f}, width);
}
void RectTransformExtension::CenterStretch(Engine::RectTransform* rect, Vector2 pivot, float width) {
    SetStretch(rect, {0.5f, 0}, {0.5f, 1}, pivot, {width, 0});
}

void RectTransformExtension::RightStretch(Engine::RectTransform* rect, float width) {
    RightStretch(rect, {1, 0.5f}, width);
}
void RectTransformExtension::RightStretch(Engine::RectTransform* rect, Vector2 pivot, float width) {
    SetStretch(rect, {1, 0}, {1, 1}, pivot, {width, 0});
}

}  // namespace Brivel

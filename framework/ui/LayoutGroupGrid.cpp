/*
 * Places elements in rows that wrap, or in wrapping columns when scrolling sideways. Setup counts
 * how many default-size elements fit across the viewport and replaces the paddings on that axis
 * with equal margins. The placement pass reads those paddings, so it relies on setup having run.
 * It does not use the count: it wraps by measuring each placed rect, and the margins make
 * default-size elements wrap at that count. The content length is taken from the last rect.
 */
#include "framework/ui/LayoutGroupGrid.h"

#include <algorithm>
#include <cmath>

#include "framework/core/RectTransformExtension.h"

namespace Brivel::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;

// A margin in whole units; sizes no layout can have give none.
int GridMarginUnits(float margin) {
    if (!std::isfinite(margin)) return 0;
    // Rounding down keeps a full row inside the viewport: 15.5 gives 15, while 16 on both sides
    // would push the last column into the next row. The clamp keeps the conversion within the
    // range of int.
    return static_cast<int>(std::clamp(std::floor(margin), -1.0e9f, 1.0e9f));
}

}  // namespace

LayoutGroupGrid::LayoutGroupGrid() = default;
LayoutGroupGrid::~LayoutGroupGrid() = default;

void LayoutGroupGrid::OnInitialize(Vector2 elementSize) {
    const bool vertical = scroll() == Scroll::Vertical;
    // Along the rows: the viewport's width and the element's (heights when scrolling sideways).
    const float across = vertical ? ViewportSize().x : ViewportSize().y;
    const float element = vertical ? elementSize.x : elementSize.y;
    const float leading = static_cast<float>(vertical ? padding.left : padding.top);
    const float trailing = static_cast<float>(vertical ? padding.right : padding.bottom);
    float position = leading;
    int k = 0;
    // The first element counts without a test, so a viewport that is too narrow still gets one.
    // With 350 across, elements of 100, gaps of 10 and no padding, position goes 110, 220, 330 and
    // the loop stops at k = 3, since 100 + 330 exceeds 350.
    do {
        const float next = position + element + spacing;
        ++k;
        // A step that does not advance would never end the row.
        if (!(next > position)) break;
        position = next;
    } while (!(element + position + trailing > across));
    columnCount = std::max(k, 1);
    // The gap after the last element is not part of the row: (350 - (3 * 110 - 10)) * 0.5 gives
    // 15. A single element wider than the viewport gets a negative margin and sticks out equally
    // on both sides.
    const int margin = GridMarginUnits(
        (across - (static_cast<float>(columnCount) * (element + spacing) - spacing)) * 0.5f);
    if (vertical) {
        padding.left = margin;
        padding.right = margin;
    } else {
        padding.top = margin;
        padding.bottom = margin;
    }
}

void LayoutGroupGrid::SetLocalPosition(int elementCount, Vector2 elementSize) {
    const bool vertical = scroll() == Scroll::Vertical;
    const Vector2 viewport = ViewportSize();
    const float left = static_cast<float>(padding.left);
    const float top = static_cast<float>(padding.top);
    const float right = static_cast<float>(padding.right);
    const float bottom = static_cast<float>(padding.bottom);
    // Only the viewport side that decides the wrapping goes into the key.
    const PassKey key{vertical ? 1.0f : 0.0f, left, right, top, bottom, spacing, spacing2,
                      vertical ? viewport.x : viewport.y, 0.0f, 0.0f};
    Vector2 cursor(left, -top);
    for (int i = BeginPositionPass(elementCount, key, cursor); i < elementCount; ++i) {
        const Rect& entry = PlaceElement(i, cursor, elementSize);
        const float w = entry.width();
        const float h = entry.height();
        if (vertical) {
            cursor.x += w + spacing;
            if (w + cursor.x + right > viewport.x) {
                cursor.x = left;
                cursor.y -= h + spacing2;
            }
        } else {
            // y falls towards the bottom, so -cursor.y below is the height already used.
            cursor.y -= h + spacing;
            if (h - cursor.y + bottom > viewport.y) {
                cursor.y = -top;
                cursor.x += w + spacing2;
            }
        }
        // Any wrap has been applied by now, so this cursor is where element i + 1 starts.
        EndElement(i, cursor);
    }
    EndPositionPass(elementCount);
}

float LayoutGroupGrid::SetContentStretch(const Rect& lastRect) {
    if (scroll() == Scroll::Vertical) return LayoutGroup::SetContentStretch(lastRect);
    // Hung from the top-left corner, where the columns start.
    const float length = std::abs(lastRect.x()) + lastRect.width() + static_cast<float>(padding.right);
    if (Engine::RectTransform* content = RectTransform())
        Brivel::RectTransformExtension::LeftStretch(content, Vector2(0, 1), length);
    return length;
}

}  // namespace Brivel::UI

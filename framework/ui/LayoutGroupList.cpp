/*
 * Lays elements one after another along the scroll axis, starting at the top or left, or at the
 * bottom or right when reversed. The placement pass writes the positions, and the stretch step
 * turns the last rect into the content length. In a reversed list with topAnchor the two depend on
 * each other: the stretch step derives bottomPaddingOffset_ from the free space and repeats the
 * pass when it changed, and the pass adds that offset to its start.
 */
#include "framework/ui/LayoutGroupList.h"

#include <algorithm>
#include <cmath>

#include "framework/core/RectTransformExtension.h"

namespace Brivel::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;

}  // namespace

LayoutGroupList::LayoutGroupList() = default;
LayoutGroupList::~LayoutGroupList() = default;

void LayoutGroupList::OnInitialize(Vector2) {}

void LayoutGroupList::SetLocalPosition(int elementCount, Vector2 elementSize) {
    const bool vertical = scroll() == Scroll::Vertical;
    // y grows upwards, so a plain vertical list steps by -1 and a reversed one by +1; sideways it
    // is +1 and -1.
    const float sign = (vertical ? -1.0f : 1.0f) * (reverse ? -1.0f : 1.0f);
    const float left = static_cast<float>(padding.left);
    const float right = static_cast<float>(padding.right);
    const float top = static_cast<float>(padding.top);
    const float bottom = static_cast<float>(padding.bottom);
    Vector2 cursor;
    if (vertical) {
        cursor.x = left;
        cursor.y = reverse ? bottom + bottomPaddingOffset_ : -top;
    } else {
        // A short reverse list pushed to the left end starts that much further left.
        cursor.x = reverse ? -(right + bottomPaddingOffset_) : left;
        cursor.y = -top;
    }
    // The offset belongs in the key because a change of it alone moves the elements.
    const PassKey key{vertical ? 1.0f : 0.0f, reverse ? 1.0f : 0.0f, left, right, top, bottom, spacing,
                      bottomPaddingOffset_, 0.0f, 0.0f};
    for (int i = BeginPositionPass(elementCount, key, cursor); i < elementCount; ++i) {
        const Rect& entry = PlaceElement(i, cursor, elementSize);
        if (vertical)
            cursor.y += (entry.height() + spacing) * sign;
        else
            cursor.x += (entry.width() + spacing) * sign;
        EndElement(i, cursor);
    }
    EndPositionPass(elementCount);
}

float LayoutGroupList::SetContentStretch(const Rect& lastRect) {
    const bool vertical = scroll() == Scroll::Vertical;
    // Measured to the far edge of the last rect, so the spacing after it does not count.
    float length = std::abs(vertical ? lastRect.y() : lastRect.x()) + (vertical ? lastRect.height() : lastRect.width());
    if (!reverse) {
        length += static_cast<float>(vertical ? padding.bottom : padding.right);
    } else {
        length += static_cast<float>(vertical ? padding.top : padding.left);
        // The rect was placed with the current offset, which must come off to get the list's own
        // length. With a viewport of 500 and a length of 300 the offset becomes 200; the next call
        // measures 500, takes off 200 and finds 300 again, so nothing moves a second time.
        length -= bottomPaddingOffset_;
        if (topAnchor) {
            const float viewport = ViewportLength();
            const float offset = length < viewport ? std::trunc(viewport - length) : 0.0f;
            const bool moved = std::abs(offset - bottomPaddingOffset_) > 0.01f;
            bottomPaddingOffset_ = offset;
            length = std::max(length, viewport);
            if (moved) SetLocalPosition(static_cast<int>(PositionCacheCount()), Vector2::zero());
        }
    }
    if (Engine::RectTransform* content = RectTransform()) {
        if (vertical && reverse)
            Brivel::RectTransformExtension::BottomStretch(content, Vector2(0, 0), length);
        else if (vertical)
            Brivel::RectTransformExtension::TopStretch(content, Vector2(0, 1), length);
        else if (reverse)
            Brivel::RectTransformExtension::RightStretch(content, length);
        else
            Brivel::RectTransformExtension::LeftStretch(content, length);
    }
    return length;
}

}  // namespace Brivel::UI

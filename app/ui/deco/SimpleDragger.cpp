/*
 * Moves its rectangle with the pointer while keeping the grip point found in OnBeginDrag, so that
 * call must come before OnDrag.
 */
#include "app/ui/deco/SimpleDragger.h"

#include <algorithm>

#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine {

void SimpleDragger::OnBeginDrag(Engine::PointerEventData& eventData) {
    const Engine::Vector3 local = transform()->localPosition();
    touchPoint_ = CanvasExtension::PointerToPos(eventData.position()) - Engine::Vector2(local.x, local.y);
}

void SimpleDragger::OnDrag(Engine::PointerEventData& eventData) {
    Engine::Vector2 p = CanvasExtension::PointerToPos(eventData.position()) - touchPoint_;
    // The move is applied first because Contains tests the rectangle where it now stands; it is
    // corrected below if it left the range.
    transform()->SetLocalPosition({p.x, p.y, 0});
    Engine::RectTransform* range = rectRange.Get();
    auto* self = dynamic_cast<Engine::RectTransform*>(transform());
    if (!range || !self || RectTransformUtil::Contains(*range, *self)) return;
    const Engine::Vector2 rPos = range->anchoredPosition();
    const Engine::Vector2 rSize = range->rect().size();
    const Engine::Vector2 rPivot = range->pivot();
    const Engine::Vector2 tSize = self->rect().size();
    const Engine::Vector2 tPivot = self->pivot();
    // The bounds are for the pivot, not the edges. With both pivots at 0.5, a range 400 wide at 0,
    // a rectangle 100 wide and no insets, x runs from -150 to 150; a left inset of 10 makes the
    // lower bound -140.
    const float minX = rPos.x + offsetLeft + (tPivot.x * tSize.x - rPivot.x * rSize.x);
    const float maxX = rPos.x + ((1 - rPivot.x) * rSize.x - (1 - tPivot.x) * tSize.x - offsetRight);
    const float minY = rPos.y + offsetBottom + (tPivot.y * tSize.y - rPivot.y * rSize.y);
    const float maxY = rPos.y + ((1 - rPivot.y) * rSize.y - (1 - tPivot.y) * tSize.y - offsetTop);
    // A range narrower than the rectangle pins it to the lower bound rather than failing.
    p.x = std::max(minX, std::min(p.x, maxX));
    p.y = std::max(minY, std::min(p.y, maxY));
    transform()->SetLocalPosition({p.x, p.y, 0});
}

}  // namespace Tamsine

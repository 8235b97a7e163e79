/*
 * Binds the content's items to one shared set of reorder state and scrolls the content while an
 * item is dragged past the edge. Update watches the content's size and calls UpdateData when it
 * changes; UpdateData hands each item the state and listens to its drag moves, which drive
 * AutoScroll.
 */
#include "app/ui/scroll/SwiperScrollRect.h"

#include <vector>

#include "app/ui/scroll/SwiperItem.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {

SwiperScrollRect::SwiperScrollRect() = default;
SwiperScrollRect::~SwiperScrollRect() = default;

void SwiperScrollRect::Update() {
    SingleTouchScrollRect::Update();
    Engine::RectTransform* rect = content();
    if (!rect) return;
    const Engine::Vector2 size = rect->rect().size();
    // The stored size is empty until the first check, so the first frame with content always
    // binds.
    if (watchedContentSize_ && *watchedContentSize_ == size) return;
    watchedContentSize_ = size;
    UpdateData();
}

void SwiperScrollRect::UpdateData() {
    // Cleared first, even when there is no content, so each item feeds AutoScroll once however
    // often this runs.
    subscriptions_.Clear();
    Engine::RectTransform* rect = content();
    if (!rect) return;
    std::vector<SwiperItem*> items;
    for (std::size_t i = 0; i < rect->childCount(); ++i)
        if (auto* item = rect->GetChild(i)->gameObject()->GetComponent<SwiperItem>()) items.push_back(item);
    // Items keep the callback below, so it holds a reference that can turn null instead of a raw
    // pointer; with the content gone the offset reads as zero.
    Engine::ObjectRef<Engine::RectTransform> contentRef = rect;
    for (SwiperItem* item : items) {
        item->Setup(
            [contentRef] {
                Engine::RectTransform* c = contentRef.Get();
                return c ? c->anchoredPosition() : Engine::Vector2::zero();
            },
            currentSiblingIndex, changeSiblingIndex, isSwipeProcessing);
        item->DragObservable()
            .Subscribe([this](const Engine::PointerEventData& e) { AutoScroll(e); })
            .AddTo(subscriptions_);
    }
}

void SwiperScrollRect::AutoScroll(const Engine::PointerEventData& eventData) {
    Engine::RectTransform* view = viewRect();
    if (!view) return;
    // A view that scrolls on both axes, or on neither, never scrolls by itself here.
    if (horizontal() && !vertical()) {
        if (RectTransformUtil::IsLeftSideOver(*view, eventData))
            SetVelocity(-autoScrollSpeed * RectTransformUtil::LeftSideDelta(*view, eventData));
        else if (RectTransformUtil::IsRightSideOver(*view, eventData))
            SetVelocity(autoScrollSpeed * RectTransformUtil::RightSideDelta(*view, eventData));
    } else if (vertical() && !horizontal()) {
        // Velocity grows in proportion to the distance: a delta of 10 gives a magnitude of 200.
        // Between the two edges the velocity is left as it is.
        if (RectTransformUtil::IsUpsideOver(*view, eventData))
            SetVelocity(-autoScrollSpeed * RectTransformUtil::UpsideDelta(*view, eventData));
        else if (RectTransformUtil::IsDownsideOver(*view, eventData))
            SetVelocity(autoScrollSpeed * RectTransformUtil::DownsideDelta(*view, eventData));
    }
}

void SwiperScrollRect::OnDestroy() {
    subscriptions_.Dispose();
    SingleTouchScrollRect::OnDestroy();
}

}  // namespace Tamsine

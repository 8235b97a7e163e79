/*
 * Carries a list item under the finger and works out which place it should take. Setup binds the
 * handle's streams; a begin records the starting point and swaps a placeholder in, moves shift the
 * item and step the shared index, and EndDragAt puts the item back at that index. The index, the
 * step announcements and the busy flag belong to the list, and their listeners run in the middle
 * of these methods, so dragging_ is checked again after steps are announced.
 */
#include "app/ui/scroll/SwiperItem.h"

#include <algorithm>
#include <cmath>

#include "app/ui/scroll/SwiperButton.h"
#include "app/utility/graphics/CanvasExtension.h"

namespace Tamsine {
namespace {

// Null for a null transform as well as for one that is not a RectTransform.
Engine::RectTransform* AsRectSwiperItem(Engine::Transform* transform) {
    return dynamic_cast<Engine::RectTransform*>(transform);
}

}  // namespace

Engine::RectTransform* SwiperItem::Rect() const { return AsRectSwiperItem(transform()); }

void SwiperItem::Awake() {
    if (Engine::RectTransform* rect = Rect()) size_ = rect->rect().size();
}

void SwiperItem::Setup(GetContentPos getContentPos, Engine::Rx::ReactiveProperty<int> currentSiblingIndex,
                       Engine::Rx::Subject<SiblingChange> changeSiblingIndex,
                       Engine::Rx::ReactiveProperty<bool> isSwipeProcessing) {
    getContentPos_ = std::move(getContentPos);
    currentSiblingIndex_ = std::move(currentSiblingIndex);
    changeSiblingIndex_ = std::move(changeSiblingIndex);
    isSwipeProcessing_ = std::move(isSwipeProcessing);
    // Without this a second Setup would leave the old subscriptions in place and handle each
    // handle event twice.
    buttonSubscriptions_.Clear();
    SwiperButton* handle = button.Get();
    if (!handle) return;
    handle->OnBeginDragObs()
        .Subscribe([this](const Engine::PointerEventData& e) { OnBeginDrag(e); })
        .AddTo(buttonSubscriptions_);
    handle->OnDragObs().Subscribe([this](const Engine::PointerEventData& e) { OnDragMove(e); }).AddTo(buttonSubscriptions_);
    handle->OnEndDragObs().Subscribe([this](const Engine::PointerEventData& e) { OnEndDrag(e); }).AddTo(buttonSubscriptions_);
}

void SwiperItem::OnBeginDrag(const Engine::PointerEventData& eventData) {
    if (dragging_) return;
    Engine::RectTransform* rect = Rect();
    Engine::RectTransform* parent = rect ? AsRectSwiperItem(rect->parent()) : nullptr;
    // Nothing has changed up to here, so returning leaves the item at rest and the list not busy.
    if (!parent || !getContentPos_) return;
    isSwipeProcessing_.SetValue(true);
    parentRect_ = parent;
    startSiblingIndex_ = rect->GetSiblingIndex();
    // The list's items share this property, which still holds the last drag's place;
    // UpdateSiblingIndex would otherwise step from there.
    currentSiblingIndex_.SetValue(startSiblingIndex_);
    dragging_ = true;
    pointerId_ = eventData.pointerId();
    const Engine::Vector2 contentPos = getContentPos_();
    const Engine::Vector3 local = rect->localPosition();
    // The item moves up one level, where the content's own offset is no longer added for it, so
    // that offset goes into the starting position. An item at y -300 in content standing at y 120
    // starts from -180.
    originalPosition_ = {local.x, local.y};
    if (isHorizontal)
        originalPosition_.x += contentPos.x;
    else
        originalPosition_.y += contentPos.y;
    lastScreenPosition_ = eventData.position();
    startPosition_ = CanvasExtension::PointerToPos(eventData.position());
    startScrollPos_ = contentPos;

    // The placeholder goes in at the item's index before the item leaves, so the list's child
    // count stays the same during the drag. With five children and the item at 2, the placeholder
    // takes 2, the item is pushed to 3 and then leaves: five again.
    Engine::GameObject* dummy = Engine::GameObject::CreateUI(PlaceholderName, parent);
    auto* dummyRect = AsRectSwiperItem(dummy->transform());
    dummyRect->SetSiblingIndex(startSiblingIndex_);
    // Same anchors, pivot and size as the item, so the gap is as large as what left it.
    dummyRect->SetAnchorMin(rect->anchorMin());
    dummyRect->SetAnchorMax(rect->anchorMax());
    dummyRect->SetPivot(rect->pivot());
    dummyRect->SetSizeDelta(rect->sizeDelta());
    dummyRect->SetLocalPosition(rect->localPosition());
    dummyRect->SetLocalScale(Engine::Vector3::one());
    placeholder_ = dummy;
    rect->SetParent(parent->parent(), true);
}

void SwiperItem::OnDragMove(const Engine::PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId() != pointerId_) return;
    // A listener called below may destroy the item; this reference keeps the object valid until
    // the method returns.
    const auto keepAlive = shared_from_this();
    Engine::RectTransform* rect = Rect();
    if (!rect) return;
    lastScreenPosition_ = eventData.position();
    const Engine::Vector2 q = CanvasExtension::PointerToPos(eventData.position());
    Engine::Vector3 local = rect->localPosition();
    if (isHorizontal)
        local.x = q.x - startPosition_.x + originalPosition_.x;
    else
        local.y = q.y - startPosition_.y + originalPosition_.y;
    // Set from the total travel since the start, not added up move by move, so rounding does not
    // build up and the cross axis stays put.
    rect->SetLocalPosition(local);
    UpdateSiblingIndex(q);
    // The steps just announced may have ended the drag, and the placeholder with it.
    if (!dragging_) return;
    if (Engine::GameObject* dummy = placeholder_.Get()) dummy->transform()->SetSiblingIndex(currentSiblingIndex_.Value());
    dragSubject.OnNext(eventData);
}

void SwiperItem::OnEndDrag(const Engine::PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId() != pointerId_) return;
    EndDragAt(eventData.position());
}

void SwiperItem::EndDragAt(Engine::Vector2 screenPosition) {
    const auto keepAlive = shared_from_this();
    // Judged while the placeholder still holds the gap, as every move of the drag was: without it
    // the places after the gap would shift by one and a release could pass a locked item.
    UpdateSiblingIndex(CanvasExtension::PointerToPos(screenPosition));
    if (!dragging_) return;
    // Gone at once, so whoever reacts to the busy flag below finds the item in its place and no
    // extra child.
    DestroyPlaceholder();
    Engine::RectTransform* rect = Rect();
    Engine::RectTransform* parent = parentRect_.Get();
    if (rect && parent) {
        rect->SetParent(parent, true);
        rect->SetSiblingIndex(currentSiblingIndex_.Value());
    }
    dragging_ = false;
    pointerId_ = -1;
    // Last, so listeners find the item back in the list and IsDragging() false.
    isSwipeProcessing_.SetValue(false);
}

void SwiperItem::Update() {
    // A handle switched off or destroyed during the drag never reports its end: the item is
    // dropped where the finger was last seen.
    if (!dragging_) return;
    SwiperButton* handle = button.Get();
    // IsDragging() also catches a handle switched off and on again between two frames: its
    // OnDisable released the drag.
    if (handle && handle->isActiveAndEnabled() && handle->IsDragging()) return;
    EndDragAt(lastScreenPosition_);
}

void SwiperItem::UpdateSiblingIndex(Engine::Vector2 q) {
    Engine::RectTransform* parent = parentRect_.Get();
    if (!parent || !getContentPos_) return;
    // Content that scrolled under a resting finger counts as travel. In a vertical list with
    // places 100 long, content moving from y 0 to 100 lowers q.y by 100, which is one place
    // further on.
    const Engine::Vector2 content = getContentPos_();
    if (isHorizontal)
        q.x += startScrollPos_.x - content.x;
    else
        q.y += startScrollPos_.y - content.y;
    // An item laid out with no length on its axis has no places to step over.
    const float length = isHorizontal ? size_.x : size_.y;
    if (!(length > 0)) return;
    // Half a length is added so the place changes when the item is halfway over its neighbour.
    // With length 100, 49 down gives 0.99 and stays, while 50 gives 1.0 and moves one on. Vertical
    // is reversed because y falls towards later places.
    const float steps = isHorizontal ? (q.x - startPosition_.x + length / 2) / length
                                     : (startPosition_.y - q.y + length / 2) / length;
    if (!std::isfinite(steps)) return;
    const int last = static_cast<int>(parent->childCount()) - 1;
    if (last < 0) return;
    // floor, not a cast, because a cast rounds towards zero: 51 upwards gives -0.01, which must
    // become -1. The clamp is done in float, since casting a value beyond int's range is
    // undefined.
    const float wanted = std::floor(steps) + static_cast<float>(startSiblingIndex_);
    const int target = static_cast<int>(std::clamp(wanted, 0.0f, static_cast<float>(last)));
    if (target == currentSiblingIndex_.Value()) return;
    // A child without a SwiperItem gives null here and counts as unlocked.
    if (auto* other = parent->GetChild(static_cast<std::size_t>(target))->gameObject()->GetComponent<SwiperItem>();
        other && other->isLock)
        return;
    // From 2 to 4 this announces (2, 3) and then (3, 4). The index changes after each
    // announcement, so a listener still reads the old place during it.
    while (currentSiblingIndex_.Value() != target) {
        const int from = currentSiblingIndex_.Value();
        const int to = from < target ? from + 1 : from - 1;
        changeSiblingIndex_.OnNext({from, to});
        // A listener may have destroyed the item or ended its drag.
        if (!dragging_) return;
        currentSiblingIndex_.SetValue(to);
    }
}

void SwiperItem::DestroyPlaceholder() {
    if (Engine::GameObject* dummy = placeholder_.Get()) Engine::Object::DestroyImmediate(dummy);
    placeholder_.Reset();
}

// Clearing dragging_ also stops a step loop or move whose listener caused this destruction.
void SwiperItem::OnDestroy() {
    buttonSubscriptions_.Dispose();
    if (!dragging_) return;
    // Destroyed while floating: the gap closes and the list is no longer busy.
    dragging_ = false;
    DestroyPlaceholder();
    isSwipeProcessing_.SetValue(false);
}

}  // namespace Tamsine

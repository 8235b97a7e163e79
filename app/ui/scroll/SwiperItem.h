#pragma once

#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine {

class SwiperButton;

// A child of a reorderable list, dragged by its handle. While the drag runs the item floats one
// level above the list (keeping its place on screen) and a "DummyItem" placeholder holds the gap;
// every step of one place the placeholder makes is announced as (from, to). A locked item is never
// displaced. The item's size is taken when it is created: the reordering axis's length is one place.
class SwiperItem : public Engine::MonoBehaviour {
public:
    static constexpr const char* PlaceholderName = "DummyItem";
    using GetContentPos = std::function<Engine::Vector2()>;
    using SiblingChange = std::pair<int, int>;

    // Template settings.
    Engine::ObjectRef<SwiperButton> button;
    bool isHorizontal = false;
    // Set by the owner.
    bool isLock = false;

    // Shares the list's state and listens to the handle (again after each call).
    void Setup(GetContentPos getContentPos, Engine::Rx::ReactiveProperty<int> currentSiblingIndex,
               Engine::Rx::Subject<SiblingChange> changeSiblingIndex,
               Engine::Rx::ReactiveProperty<bool> isSwipeProcessing);
    // Each drag move of this item's drag, after the placeholder moved.
    Engine::Rx::Observable<Engine::PointerEventData> DragObservable() const { return dragSubject; }

    bool IsDragging() const { return dragging_; }
    // The pointer of the running drag, -1 when none.
    int pointerId() const { return dragging_ ? pointerId_ : -1; }
    Engine::GameObject* placeholder() const { return placeholder_.Get(); }
    Engine::Vector2 size() const { return size_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::RectTransform* Rect() const;
    void OnBeginDrag(const Engine::PointerEventData& eventData);
    void OnDragMove(const Engine::PointerEventData& eventData);
    void OnEndDrag(const Engine::PointerEventData& eventData);
    // The drop: the last place is judged, the placeholder goes and the item takes its place.
    void EndDragAt(Engine::Vector2 screenPosition);
    // Moves currentSiblingIndex towards the place under the canvas point, one place per step.
    void UpdateSiblingIndex(Engine::Vector2 q);
    void DestroyPlaceholder();

    GetContentPos getContentPos_;
    Engine::Rx::ReactiveProperty<int> currentSiblingIndex_{-1};
    Engine::Rx::Subject<SiblingChange> changeSiblingIndex_;
    Engine::Rx::ReactiveProperty<bool> isSwipeProcessing_{false};
    Engine::Rx::Subject<Engine::PointerEventData> dragSubject;
    Engine::CompositeDisposable buttonSubscriptions_;

    Engine::Vector2 size_;
    Engine::ObjectRef<Engine::RectTransform> parentRect_;
    Engine::Vector2 originalPosition_;
    Engine::Vector2 startPosition_;
    Engine::Vector2 startScrollPos_;
    Engine::Vector2 lastScreenPosition_;
    int startSiblingIndex_ = 0;
    Engine::ObjectRef<Engine::GameObject> placeholder_;
    bool dragging_ = false;
    int pointerId_ = -1;
};

}  // namespace Tamsine

#pragma once

#include <optional>
#include <utility>

#include "app/ui/scroll/SingleTouchScrollRect.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

// A scroll view whose SwiperItem children can be dragged by their handles to new places. Each
// step of one place is announced as (from, to). While an item's finger is held beyond the
// viewport's edge along the only scrolling axis, the content is set moving that way, faster the
// further out the finger is. The children are bound again whenever the content's size changes
// (checked once per frame) and on UpdateData.
class SwiperScrollRect : public SingleTouchScrollRect {
public:
    using SiblingChange = std::pair<int, int>;

    // Content velocity per unit of distance beyond the edge.
    static constexpr Engine::Vector2 autoScrollSpeed{20, 20};

    SwiperScrollRect();
    ~SwiperScrollRect() override;

    Engine::Rx::Observable<SiblingChange> ChangeSiblingIndexObs() const { return changeSiblingIndex; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsSwipeProcessing() const { return isSwipeProcessing; }
    // The place of the dragged item's gap; -1 before the first drag.
    Engine::Rx::ReadOnlyReactiveProperty<int> CurrentSiblingIndex() const { return currentSiblingIndex; }

    // Binds every SwiperItem child of the content; owners call it after rebuilding the list.
    void UpdateData();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void AutoScroll(const Engine::PointerEventData& eventData);

    Engine::Rx::ReactiveProperty<int> currentSiblingIndex{-1};
    Engine::Rx::Subject<SiblingChange> changeSiblingIndex;
    Engine::Rx::ReactiveProperty<bool> isSwipeProcessing{false};
    std::optional<Engine::Vector2> watchedContentSize_;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace Tamsine

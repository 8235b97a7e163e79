#pragma once

#include <utility>

#include "app/ui/scroll/SwipeDirection.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Tamsine::Input {
struct SwipeEventData;
}

namespace Tamsine::UI {

class UniAxialCellScroller;

// Page-by-page swiping along a vertical and a horizontal pager, driven by the screen-wide swipe
// stream. Only the scroller pressed last (`current`, one for the whole app) follows swipes. A
// swipe on two pagers picks its axis once the finger has travelled swipeStartInchThreshold
// inches; on release it turns one page on a flick (more than swipeInchThreshold inches in the
// last frame) or a travel of more than half a page, reporting a pull beyond the first or last
// page (OverDragObservable) and a turn asked for beyond them (OverScrollObservable).
class SwipeCellScroller : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
public:
    using OverDrag = std::pair<SwipeDirection, float>;
    struct ContentCounts {
        int x = 0;  // horizontal pages
        int y = 0;  // vertical pages
    };

    // Template settings.
    float swipeStartInchThreshold = 0.01f;
    float swipeInchThreshold = 0.03f;

    SwipeCellScroller();
    ~SwipeCellScroller() override;

    // The scroller that took the latest press, while its swipe lasts; null otherwise.
    static SwipeCellScroller* current();

    // Replaced by each SetupVertical / SetupHorizontal (the previous one completes).
    Engine::Rx::ReadOnlyReactiveProperty<int> VerticalIndex() const { return verticalIndex; }
    Engine::Rx::ReadOnlyReactiveProperty<int> HorizontalIndex() const { return horizontalIndex; }
    Engine::Rx::ReadOnlyReactiveProperty<SwipeDirection> DragDirection() const { return currentDragDirection; }
    // The running swipe's distance along each axis in canvas units (0 off its axis).
    Engine::Rx::ReadOnlyReactiveProperty<float> VerticalDragVal() const { return verticalDragVal; }
    Engine::Rx::ReadOnlyReactiveProperty<float> HorizontalDragVal() const { return horizontalDragVal; }
    Engine::Rx::Observable<OverDrag> OverDragObservable() const { return overDragSubject; }
    Engine::Rx::Observable<SwipeDirection> OverScrollObservable() const { return overScrollSubject; }
    const ContentCounts& contentCounts() const { return contentCounts_; }
    bool isSwipeLock() const { return isSwipeLock_; }

    // (Re)subscribes to the swipe stream.
    void Setup();
    // Ignored unless the pager's direction has the axis's flag.
    void SetupVertical(UniAxialCellScroller* scroller, int contentCount, int defIndex);
    void SetupHorizontal(UniAxialCellScroller* scroller, int contentCount, int defIndex);
    void UpdateCountVertical(int count);
    void UpdateCountHorizontal(int count);
    // Nothing before the axis's setup. The index is not clamped here; the pager clamps its position.
    void UpdateIndexVertical(int index, bool isInstantAnim = true, bool forceNotify = false);
    void UpdateIndexHorizontal(int index, bool isInstantAnim = true, bool forceNotify = false);
    void SwipeLock(bool isLock) { isSwipeLock_ = isLock; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    // The swipe stream's handler.
    void OnSwipe(const Input::SwipeEventData& data);

protected:
    void OnDestroy() override;

private:
    void ClearSwipe();
    // The page decision of a swipe that ended on `vertical`'s axis.
    void EndOnAxis(bool vertical, const Input::SwipeEventData& data);

    Engine::Rx::ReactiveProperty<float> verticalDragVal{0.0f};
    Engine::Rx::ReactiveProperty<float> horizontalDragVal{0.0f};
    ContentCounts contentCounts_;
    Engine::ObjectRef<UniAxialCellScroller> verticalScroller;
    Engine::ObjectRef<UniAxialCellScroller> horizontalScroller;
    Engine::Rx::ReactiveProperty<int> verticalIndex{0};
    Engine::Rx::ReactiveProperty<int> horizontalIndex{0};
    bool verticalReady_ = false;
    bool horizontalReady_ = false;
    Engine::Rx::ReactiveProperty<SwipeDirection> currentDragDirection{SwipeDirection::None};
    Engine::Rx::Subject<OverDrag> overDragSubject;
    Engine::Rx::Subject<SwipeDirection> overScrollSubject;
    bool isSwipeLock_ = false;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace Tamsine::UI

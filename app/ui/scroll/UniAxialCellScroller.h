#pragma once

#include <utility>

#include "app/ui/scroll/SwipeDirection.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"

namespace Tamsine::UI {

// Pages one rectangle along one axis. The resting offset of page i is -i pages (Ascending) or
// +i pages (Descending); while a swipe runs the page follows the finger with a cubic ease-out that
// reaches exactly one page after two pages of travel, never past the first or the last page, and
// reports how far the finger pulls beyond them. Page changes from outside jump, or slide over
// `scrollSpeed` seconds on the tween library's default ease.
class UniAxialCellScroller : public Engine::MonoBehaviour {
public:
    using OverDrag = std::pair<SwipeDirection, float>;

    // Template settings.
    SwipeDirection direction = SwipeDirection::Vertical | SwipeDirection::Ascending;
    float scrollSpeed = 0.2f;
    Engine::ObjectRef<Engine::RectTransform> scrollTargetRect;
    Engine::ObjectRef<Engine::RectTransform> contentSizeRect;

    SwipeDirection Direction() const { return direction; }
    // The height (Vertical) or width (Horizontal) of contentSizeRect; 0 without one or an axis.
    float ContentSize() const;
    // The pull beyond the first or last page as a fraction of a page, with the axis and the
    // travel's order flag (none while the drag is 0).
    Engine::Rx::ReadOnlyReactiveProperty<OverDrag> OverDragVal01() const { return overDragVal01; }

    // Follows `dragVal` from now on and jumps to the page.
    void Setup(int contentCount, Engine::Rx::ReadOnlyReactiveProperty<float> dragVal, int currentSelectIndex);
    void UpdateCount(int contentCount);
    // The index is clamped to the pages; a running slide stops first.
    void UpdateIndex(int index, bool isInstantAnim);

    int contentCount() const { return contentCount_; }
    float nextVal() const { return nextVal_; }
    float tweenVal() const { return tweenVal_; }

protected:
    void OnDestroy() override;

private:
    bool IsVertical() const { return HasFlag(direction, SwipeDirection::Vertical); }
    bool IsHorizontal() const { return HasFlag(direction, SwipeDirection::Horizontal); }
    float AxisPosition() const;
    void Reposition();

    int contentCount_ = 0;
    float nextVal_ = 0;
    float tweenVal_ = 0;
    Engine::Rx::ReadOnlyReactiveProperty<float> dragVal_;
    Engine::Rx::ReactiveProperty<OverDrag> overDragVal01{OverDrag{SwipeDirection::None, 0.0f}};
    Engine::Tween tween_;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace Tamsine::UI

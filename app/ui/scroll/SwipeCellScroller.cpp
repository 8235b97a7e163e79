#include "app/ui/scroll/SwipeCellScroller.h"

#include <algorithm>
#include <cmath>

#include "app/ui/scroll/UniAxialCellScroller.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/ScreenInput.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/input/Screen.h"

namespace Tamsine::UI {
namespace {

Engine::ObjectRef<SwipeCellScroller>& CurrentSwipeCellScroller() {
    static Engine::ObjectRef<SwipeCellScroller> current;
    return current;
}

}  // namespace

SwipeCellScroller::SwipeCellScroller() = default;
SwipeCellScroller::~SwipeCellScroller() = default;

SwipeCellScroller* SwipeCellScroller::current() { return CurrentSwipeCellScroller().Get(); }

void SwipeCellScroller::Setup() {
    subscriptions_.Clear();
    Input::ScreenInput::Swipe()
        .Observable()
        .Subscribe([this](const Input::SwipeEventData& data) { OnSwipe(data); })
        .AddTo(subscriptions_);
}

void SwipeCellScroller::SetupVertical(UniAxialCellScroller* scroller, int contentCount, int defIndex) {
    if (!scroller || !HasFlag(scroller->Direction(), SwipeDirection::Vertical)) return;
    contentCounts_.y = contentCount;
    verticalIndex.Dispose();
    verticalIndex = Engine::Rx::ReactiveProperty<int>(defIndex);
    verticalReady_ = true;
    verticalScroller = scroller;
    scroller->Setup(contentCount, verticalDragVal, defIndex);
}

void SwipeCellScroller::SetupHorizontal(UniAxialCellScroller* scroller, int contentCount, int defIndex) {
    if (!scroller || !HasFlag(scroller->Direction(), SwipeDirection::Horizontal)) return;
    contentCounts_.x = contentCount;
    horizontalIndex.Dispose();
    horizontalIndex = Engine::Rx::ReactiveProperty<int>(defIndex);
    horizontalReady_ = true;
    horizontalScroller = scroller;
    scroller->Setup(contentCount, horizontalDragVal, defIndex);
}

void SwipeCellScroller::UpdateCountVertical(int count) {
    contentCounts_.y = count;
    if (UniAxialCellScroller* pager = verticalScroller.Get()) pager->UpdateCount(count);
}

void SwipeCellScroller::UpdateCountHorizontal(int count) {
    contentCounts_.x = count;
    if (UniAxialCellScroller* pager = horizontalScroller.Get()) pager->UpdateCount(count);
}

void SwipeCellScroller::UpdateIndexVertical(int index, bool isInstantAnim, bool forceNotify) {
    if (!verticalReady_) return;
    if (forceNotify)
        verticalIndex.SetValueAndForceNotify(index);
    else
        verticalIndex.SetValue(index);
    if (UniAxialCellScroller* pager = verticalScroller.Get()) pager->UpdateIndex(index, isInstantAnim);
}

void SwipeCellScroller::UpdateIndexHorizontal(int index, bool isInstantAnim, bool forceNotify) {
    if (!horizontalReady_) return;
    if (forceNotify)
        horizontalIndex.SetValueAndForceNotify(index);
    else
        horizontalIndex.SetValue(index);
    if (UniAxialCellScroller* pager = horizontalScroller.Get()) pager->UpdateIndex(index, isInstantAnim);
}

void SwipeCellScroller::OnPointerDown(Engine::PointerEventData&) { CurrentSwipeCellScroller() = this; }

void SwipeCellScroller::OnSwipe(const Input::SwipeEventData& data) {
    if (current() != this) return;
    // A listener below may destroy this scroller at once.
    const auto keepAlive = shared_from_this();
    if (isSwipeLock_) {
        ClearSwipe();
        return;
    }
    const bool hasVertical = static_cast<bool>(verticalScroller);
    const bool hasHorizontal = static_cast<bool>(horizontalScroller);
    if (data.status == Input::SwipeStatus::Begin) {
        currentDragDirection.SetValue(!hasVertical     ? SwipeDirection::Horizontal
                                      : !hasHorizontal ? SwipeDirection::Vertical
                                                       : SwipeDirection::None);
    } else if (data.status == Input::SwipeStatus::Running && currentDragDirection.Value() == SwipeDirection::None) {
        const float inches = data.totalDelta.magnitude() / Engine::Screen::dpi();
        if (inches > swipeStartInchThreshold)
            currentDragDirection.SetValue(std::fabs(data.totalDelta.x) > std::fabs(data.totalDelta.y)
                                              ? SwipeDirection::Horizontal
                                              : SwipeDirection::Vertical);
    }

    const SwipeDirection axis = currentDragDirection.Value();
    const Engine::Vector2 canvas = CanvasExtension::CanvasSize();
    const float screenWidth = static_cast<float>(Engine::Screen::width());
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    verticalDragVal.SetValue(axis == SwipeDirection::Vertical ? data.totalDelta.y / screenHeight * canvas.y : 0.0f);
    horizontalDragVal.SetValue(axis == SwipeDirection::Horizontal ? data.totalDelta.x / screenWidth * canvas.x : 0.0f);

    if (data.status != Input::SwipeStatus::End) return;
    if (axis == SwipeDirection::Vertical && hasVertical)
        EndOnAxis(true, data);
    else if (axis == SwipeDirection::Horizontal && hasHorizontal)
        EndOnAxis(false, data);
    else
        ClearSwipe();
}

void SwipeCellScroller::EndOnAxis(bool vertical, const Input::SwipeEventData& data) {
    // Held as a strong reference: a subscriber below may destroy the pager.
    const auto pager = (vertical ? verticalScroller : horizontalScroller).Lock();
    const float last = vertical ? data.delta.y : data.delta.x;
    const float total = vertical ? data.totalDelta.y : data.totalDelta.x;
    const float dragVal = vertical ? verticalDragVal.Value() : horizontalDragVal.Value();
    const int count = vertical ? contentCounts_.y : contentCounts_.x;
    int index = vertical ? verticalIndex.Value() : horizontalIndex.Value();
    const int indexBefore = index;

    const bool flick = std::fabs(last) / Engine::Screen::dpi() > swipeInchThreshold;
    const bool farEnough = std::fabs(dragVal) > pager->ContentSize() * 0.5f;
    if (flick || farEnough) {
        const SwipeDirection order = pager->Direction();
        const bool forward = (HasFlag(order, SwipeDirection::Ascending) && total < 0) ||
                             (HasFlag(order, SwipeDirection::Descending) && total > 0);
        const int wanted = forward ? index + 1 : index - 1;
        // With no pages there is no page to go to but the first.
        index = std::clamp(wanted, 0, std::max(count - 1, 0));
        if (index != wanted) {
            if (vertical)
                overScrollSubject.OnNext(total < 0 ? SwipeDirection::Up : SwipeDirection::Down);
            else
                overScrollSubject.OnNext(total < 0 ? SwipeDirection::Left : SwipeDirection::Right);
        }
    }
    if (!pager->IsAlive()) {
        ClearSwipe();
        return;
    }
    const OverDrag overDrag = pager->OverDragVal01().Value();
    if (overDrag.second > 0) overDragSubject.OnNext(overDrag);
    // A subscriber that moved the pager (a jump back to the first page) keeps its page.
    if ((vertical ? verticalIndex.Value() : horizontalIndex.Value()) != indexBefore) {
        ClearSwipe();
        return;
    }
    if (vertical)
        UpdateIndexVertical(index, false);
    else
        UpdateIndexHorizontal(index, false);
    ClearSwipe();
}

void SwipeCellScroller::ClearSwipe() {
    currentDragDirection.SetValue(SwipeDirection::None);
    verticalDragVal.SetValue(0);
    horizontalDragVal.SetValue(0);
    CurrentSwipeCellScroller().Reset();
}

void SwipeCellScroller::OnDestroy() {
    CurrentSwipeCellScroller().Reset();
    subscriptions_.Dispose();
}

}  // namespace Tamsine::UI

/*
 * Places a paged rectangle from three parts: the resting offset of the current page, the rest of a
 * running slide, and the eased drag. Drag changes, slide steps, new counts and instant page
 * changes all end in Reposition, which computes the sum afresh, publishes the pull beyond the ends
 * and writes the clamped position.
 */
#include "app/ui/scroll/UniAxialCellScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"

namespace Tamsine::UI {

float UniAxialCellScroller::ContentSize() const {
    Engine::RectTransform* rect = contentSizeRect.Get();
    if (!rect) return 0;
    if (IsVertical()) return rect->rect().height();
    if (IsHorizontal()) return rect->rect().width();
    return 0;
}

void UniAxialCellScroller::Setup(int contentCount, Engine::Rx::ReadOnlyReactiveProperty<float> dragVal,
                                 int currentSelectIndex) {
    // Stops following an earlier drag value. Count and dragVal_ are stored before subscribing,
    // because a reactive property hands over its current value at once and Reposition reads both.
    subscriptions_.Clear();
    contentCount_ = contentCount;
    dragVal_ = dragVal;
    dragVal.Subscribe([this](float) { Reposition(); }).AddTo(subscriptions_);
    UpdateIndex(currentSelectIndex, true);
}

void UniAxialCellScroller::UpdateCount(int contentCount) {
    contentCount_ = contentCount;
    // The resting offset is kept, but the position is clamped to the new end: resting on page 4
    // with the count cut to 3 shows page 2.
    Reposition();
}

void UniAxialCellScroller::UpdateIndex(int index, bool isInstantAnim) {
    if (tween_) tween_.Kill();
    tween_ = {};
    // The inner max keeps the upper bound at 0 when there are no pages; clamp needs its bounds in
    // order.
    const int i = std::clamp(index, 0, std::max(contentCount_ - 1, 0));
    const float size = ContentSize();
    // With pages of 400, page 2 rests at -800 ascending and at 800 descending.
    if (HasFlag(direction, SwipeDirection::Ascending))
        nextVal_ = -static_cast<float>(i) * size;
    else if (HasFlag(direction, SwipeDirection::Descending))
        nextVal_ = static_cast<float>(i) * size;
    else
        nextVal_ = 0;
    if (isInstantAnim) {
        tweenVal_ = 0;
        Reposition();
        return;
    }
    // The remainder starts where the page stands now, so ending the drag does not make it jump.
    tweenVal_ = AxisPosition() - nextVal_;
    // Only the remainder is animated. A page standing at -520 on its way to -800 starts with 280
    // left, which runs down to 0.
    tween_ = Engine::Tweens::To<float>([this] { return tweenVal_; },
                                       [this](float v) {
                                           tweenVal_ = v;
                                           Reposition();
                                       },
                                       0.0f, scrollSpeed);
    tween_.SetLink(this);
}

float UniAxialCellScroller::AxisPosition() const {
    Engine::RectTransform* target = scrollTargetRect.Get();
    if (!target) return nextVal_ + tweenVal_;
    return IsVertical() ? target->anchoredPosition().y : IsHorizontal() ? target->anchoredPosition().x : 0.0f;
}

void UniAxialCellScroller::Reposition() {
    const float size = ContentSize();
    const float v = dragVal_.Value();
    // Before layout the page size is 0: nothing follows and nothing is pulled.
    const float a = size > 0 ? std::min(std::fabs(v), 2 * size) : 0.0f;
    float follow = 0;
    // With a page of 400, a drag of 200 gives e = 0.75 and a follow of 231.25; a drag of 800 gives
    // e = 0 and exactly 400.
    if (a > 0) {
        const float e = 1.0f - 0.5f * a / size;
        follow = size * (1.0f - e * e * e);
    }
    // Left unclamped, since the part beyond the ends is what the pull is measured from.
    const float p = nextVal_ + tweenVal_ + (v > 0 ? follow : -follow);
    const float end = size * static_cast<float>(std::max(contentCount_ - 1, 0));

    const bool ascending = HasFlag(direction, SwipeDirection::Ascending);
    const bool descending = !ascending && HasFlag(direction, SwipeDirection::Descending);
    float fraction = 0;
    if (a > 0) {
        // Pulling page 0 to p = 231.25 on pages of 400 gives about 0.58. Within the pages both
        // distances are negative or zero and the fraction is 0.
        if (ascending)
            fraction = std::max({-p - end, p, 0.0f}) / size;
        else if (descending)
            fraction = std::max({p - end, -p, 0.0f}) / size;
    }
    const SwipeDirection axis = direction & (SwipeDirection::Vertical | SwipeDirection::Horizontal);
    const SwipeDirection pull = v < 0   ? axis | SwipeDirection::Ascending
                                : v > 0 ? axis | SwipeDirection::Descending
                                        : axis;
    // Published before the target is looked up, so the pull is reported even without a rectangle
    // to move.
    overDragVal01.SetValue({pull, fraction});

    float position = 0;
    if (ascending)
        position = std::clamp(p, -end, 0.0f);
    else if (descending)
        position = std::clamp(p, 0.0f, end);

    Engine::RectTransform* target = scrollTargetRect.Get();
    if (!target) return;
    Engine::Vector2 anchored = target->anchoredPosition();
    if (IsVertical())
        anchored.y = position;
    else if (IsHorizontal())
        anchored.x = position;
    else
        return;
    target->SetAnchoredPosition(anchored);
}

void UniAxialCellScroller::OnDestroy() {
    // The slide's callbacks use this object, so it is stopped before the object goes.
    if (tween_) tween_.Kill();
    tween_ = {};
    subscriptions_.Dispose();
}

}  // namespace Tamsine::UI

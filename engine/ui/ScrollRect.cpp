/*
 * Moves a content rectangle inside a view from drags, wheel steps and a per-frame simulation, and
 * raises an event when it has moved. The drag and wheel handlers turn input into an anchored
 * position, correct it with CalculateOffset, which measures how far the content is out of range,
 * and apply it through SetContentAnchoredPosition. LateUpdate adds the spring, the inertia or the
 * clamping and samples the drag's velocity. These steps read the cached viewBounds_ and
 * contentBounds_, so UpdateBounds has to run after the rectangles change and before an offset is
 * computed. The prev fields hold the last data taken, and a difference from them raises
 * onValueChanged_.
 */
#include "engine/ui/ScrollRect.h"

#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

bool IsLeftButton(const PointerEventData& eventData) {
    return eventData.button() == PointerEventData::InputButton::Left;
}

// A content smaller than the view is grown to the view's size, about the content's pivot.
void AdjustBounds(const Bounds& viewBounds, Vector2 contentPivot, Vector3& contentSize, Vector3& contentPos) {
    // contentPos is the centre of the bounds, so growing the size alone would move both edges; the
    // shift keeps the pivot's point in place. With a view 100 wide, a content 40 wide at 0..40 and
    // a pivot of 0, the excess is 60, the centre goes from 20 to 50 and the bounds become 0..100:
    // the left edge has not moved.
    const Vector3 excess = viewBounds.size() - contentSize;
    if (excess.x > 0) {
        contentPos.x -= excess.x * (contentPivot.x - 0.5f);
        contentSize.x = viewBounds.size().x;
    }
    if (excess.y > 0) {
        contentPos.y -= excess.y * (contentPivot.y - 0.5f);
        contentSize.y = viewBounds.size().y;
    }
}

}  // namespace

ScrollRect::ScrollRect() = default;
ScrollRect::~ScrollRect() = default;

RectTransform* ScrollRect::content() const { return content_.Get(); }

void ScrollRect::SetContent(RectTransform* value) {
    // Only the position is taken below. The previous bounds stay, so a new content whose bounds
    // differ from the old one's is raised at the next check, unless a layout pass takes them
    // first.
    content_ = value;
    // Moves from here on are raised, also those made before the first layout.
    prevPosition_ = value ? value->anchoredPosition() : Vector2::zero();
}

RectTransform* ScrollRect::viewport() const { return viewport_.Get(); }

void ScrollRect::SetViewport(RectTransform* value) {
    viewport_ = value;
    SetDirtyCaching();
}

RectTransform* ScrollRect::rectTransform() const { return dynamic_cast<RectTransform*>(Component::transform()); }

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = viewport_.Get()) return view;
    return rectTransform();
}

// OnBeginDrag, OnDrag and OnScroll rely on the content test here: they use content_ without a null
// check of their own once this returns true.
bool ScrollRect::IsActive() const { return UIBehaviour::IsActive() && content_; }

void ScrollRect::OnEnable() {
    // Leads to Rebuild after the layout, which takes the first bounds and sets hasRebuiltLayout_.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    SetDirty();
    // Before the canvas update (order 0), whose post-layout pass takes the data afresh.
    beforeLayout_ = PlayerLoop::Register(FramePhase::Layout, [this] {
        // The bounds are refreshed before the check because it compares the cached ones, which a
        // resize since LateUpdate has left stale.
        if (!content_) return;
        UpdateBounds();
        RaiseValueChangedIfMoved();
    }, -1);
}

void ScrollRect::OnDisable() {
    beforeLayout_.Dispose();
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    dragging_ = false;
    scrolling_ = false;
    // After the next enable the old layout no longer counts, so EnsureLayoutHasRebuilt may force a
    // canvas update again.
    hasRebuiltLayout_ = false;
    velocity_ = Vector2::zero();
    // Marked directly, since SetDirty returns early when IsActive is false.
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ScrollRect::OnRectTransformDimensionsChange() { SetDirty(); }

void ScrollRect::SetDirty() {
    if (!IsActive()) return;
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ScrollRect::SetDirtyCaching() {
    if (!IsActive()) return;
    // Besides the layout mark, this asks for a Rebuild, so that the bounds are taken again for the
    // new viewport.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    SetDirty();
}

void ScrollRect::Rebuild(CanvasUpdate executing) {
    // Sizes are settled only once the layout has run, so the earlier stages are ignored.
    if (executing != CanvasUpdate::PostLayout) return;
    // A layout resizes the content without scrolling it: its bounds are taken afresh, while a
    // move of the content not raised yet still is.
    UpdateBounds();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasRebuiltLayout_ = true;
}

void ScrollRect::EnsureLayoutHasRebuilt() {
    // During a layout pass the update is not forced, as that would start a second one from within
    // the first; callers then work with the rectangles as they stand.
    if (!hasRebuiltLayout_ && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (!IsLeftButton(eventData)) return;
    // A press catches the content.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsLeftButton(eventData) || !IsActive()) return;
    UpdateBounds();
    // The cursor and the content's position are recorded together as the fixed origin of the drag.
    // OnDrag measures from them and not from the previous event, so rounding and rubber-banding do
    // not add up over a long drag.
    pointerStartLocalCursor_ = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position(),
                                                             eventData.pressEventCamera(), pointerStartLocalCursor_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (!IsLeftButton(eventData)) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !IsLeftButton(eventData) || !IsActive()) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position(),
                                                                  eventData.pressEventCamera(), localCursor))
        return;
    UpdateBounds();
    // With a start cursor at x 10, a cursor now at 35 and a content that started at -100, the
    // wanted position is -100 + 25 = -75.
    const Vector2 pointerDelta = localCursor - pointerStartLocalCursor_;
    Vector2 position = contentStartPosition_ + pointerDelta;
    // Where the content would have to be to stay in range.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    // This puts the content exactly on the edge it was pulled past. Clamped stops here, Elastic
    // gives part of the pull back below, and with Unrestricted the offset is zero.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta();
    // The wheel's up is positive; scrolling up brings the content down into view.
    delta.y *= -1;
    // With one scrolling axis, the stronger of the two wheel directions drives it, so a sideways
    // wheel also scrolls a vertical list. A delta of (3, -1) becomes (0, 3) here.
    if (vertical_ && !horizontal_) {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Read by the next LateUpdate, which springs back three times slower and then clears it.
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->anchoredPosition();
    position += delta * scrollSensitivity_;
    // Elastic is not corrected here: the wheel may push the content past an edge, and LateUpdate
    // brings it back.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// Drag, wheel and simulation all move the content through this method, so the axis locks hold for
// each of them. An unchanged position returns before the rectangle is touched; a changed one
// refreshes the cached bounds for the caller's next step.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* rect = content_.Get();
    if (!rect) return;
    const Vector2 current = rect->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position.x == current.x && position.y == current.y) return;
    rect->SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* rect = content_.Get();
    if (!rect) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float deltaTime = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // The velocity sampling below divides by deltaTime, so a frame without elapsed time skips the
    // simulation but still checks for moves to raise.
    if (deltaTime > 0.0f) {
        // A content at rest and in range is left alone, and during a drag the pointer alone places
        // it.
        if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero()))) {
            Vector2 position = rect->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Each axis chooses for itself: one can spring back while the other still coasts.
                if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                    // Spring back into range.
                    float speed = velocity_[axis];
                    float smoothTime = elasticity_;
                    if (scrolling_) smoothTime *= 3.0f;
                    position[axis] = Mathf::SmoothDamp(rect->anchoredPosition()[axis],
                                                       rect->anchoredPosition()[axis] + offset[axis], speed, smoothTime,
                                                       Mathf::Infinity, deltaTime);
                    // SmoothDamp approaches its target ever more slowly; cutting speeds below 1
                    // unit per second lets the velocity reach zero.
                    if (Mathf::Abs(speed) < 1) speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // Raising the rate to deltaTime makes the slowdown independent of the frame
                    // rate. With a rate of 0.135, a velocity of 1000 falls to about 367 after half
                    // a second, whether in one step or in many.
                    velocity_[axis] *= Mathf::Pow(decelerationRate_, deltaTime);
                    if (Mathf::Abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * deltaTime;
                } else {
                    velocity_[axis] = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                // The first offset was measured before the inertia step, so it is measured again
                // for the new position; otherwise the content could coast past an edge.
                offset = CalculateOffset(position - rect->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            // Has to come before RaiseValueChangedIfMoved, which overwrites prevPosition_. The
            // blend smooths uneven pointer movement: at 0.02 seconds a frame the new sample weighs
            // 0.2.
            const Vector2 newVelocity = (rect->anchoredPosition() - prevPosition_) / deltaTime;
            velocity_ = Vector2::Lerp(velocity_, newVelocity, deltaTime * 10.0f);
        }
    }
    RaiseValueChangedIfMoved();
    scrolling_ = false;
}

void ScrollRect::RaiseValueChangedIfMoved() {
    RectTransform* rect = content_.Get();
    if (!rect) return;
    // Compares the cached bounds, so callers run UpdateBounds first.
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(rect->anchoredPosition() == prevPosition_)) {
        // Taken first: a listener that moves the content again is raised on the next check.
        UpdatePrevData();
        onValueChanged_.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    RectTransform* rect = content_.Get();
    prevPosition_ = rect ? rect->anchoredPosition() : Vector2::zero();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

Bounds ScrollRect::GetBounds() const {
    RectTransform* rect = content_.Get();
    RectTransform* view = viewRect();
    if (!rect || !view) return Bounds();
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // The corners go through world space, so a scaled or rotated content is measured as the
    // axis-aligned box around it in the view's own axes.
    const Matrix4x4& toView = view->worldToLocalMatrix();
    Vector3 min(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    Vector3 max(Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& corner : corners) {
        const Vector3 local = toView.MultiplyPoint3x4(corner);
        min = Vector3::Min(min, local);
        max = Vector3::Max(max, local);
    }
    // Starts as a point at the minimum and is then stretched to the maximum.
    Bounds bounds(min, Vector3::zero());
    bounds.Encapsulate(max);
    return bounds;
}

Bounds ScrollRect::ContentBoundsInViewport() const { return GetBounds(); }

// Const because the cached bounds are mutable: the const normalized getters refresh them on every
// read. Without a content, contentBounds_ ends up as the empty bounds.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    const Rect viewRectangle = view ? view->rect() : Rect();
    viewBounds_ = Bounds(Vector3(viewRectangle.center()), Vector3(viewRectangle.size()));
    contentBounds_ = GetBounds();
    RectTransform* rect = content_.Get();
    if (!rect) return;
    Vector3 contentSize = contentBounds_.size();
    Vector3 contentPos = contentBounds_.center;
    AdjustBounds(viewBounds_, rect->pivot(), contentSize, contentPos);
    contentBounds_.SetSize(contentSize);
    contentBounds_.center = contentPos;
}

// Returns the move that would bring the content back, not the distance it has gone. With a view of
// 0..100 and a content of -50..150, a delta of 70 gives 20..220, so minOffset is -20 and so is the
// result.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset = Vector2::zero();
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min();
    Vector2 max = contentBounds_.max();
    const Vector2 viewMin = viewBounds_.min();
    const Vector2 viewMax = viewBounds_.max();
    // A content that fits sticks to the left and to the top.
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = viewMax.x - max.x;
        const float minOffset = viewMin.x - min.x;
        // Because UpdateBounds grows the content to at least the view's size, a gap can open at
        // one end only. The 0.001 margin keeps rounding errors from counting as out of range and
        // waking the spring.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = viewMax.y - max.y;
        const float minOffset = viewMin.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // The result grows with the pull but stays below viewSize. In a view of 200, a pull of 100
    // gives about 43 and a pull of 200 about 71. The sign follows the offset, which OnDrag then
    // subtracts.
    return (1.0f - (1.0f / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    const float contentSize = contentBounds_.size().x;
    const float viewSize = viewBounds_.size().x;
    // Also guards the division below: a content grown to the view's size has no hidden length.
    // Approximately catches sizes that differ only by rounding.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min().x > contentBounds_.min().x ? 1.0f : 0.0f;
    // The hidden part before the view's low edge, over all that is hidden. With a view of 0..100
    // and a content of -30..270 this is 30 / 200 = 0.15.
    return (viewBounds_.min().x - contentBounds_.min().x) / (contentSize - viewSize);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    const float contentSize = contentBounds_.size().y;
    const float viewSize = viewBounds_.size().y;
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min().y > contentBounds_.min().y ? 1.0f : 0.0f;
    // Measured from the bottom edge, so a content whose top is aligned with the view's top reads
    // 1.
    return (viewBounds_.min().y - contentBounds_.min().y) / (contentSize - viewSize);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

// The inverse of the normalized getters. It writes the local position directly instead of going
// through SetContentAnchoredPosition, so it also moves an axis whose scrolling is turned off. The
// event follows at the next check.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* rect = content_.Get();
    if (!rect) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hiddenLength = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // With a view minimum of 0, a hidden length of 200 and a value of 0.25, the content's minimum
    // belongs at -50; if it is at -30, the content moves by -20. The value is not clamped, so one
    // outside 0..1 places the content past an edge.
    const float contentBoundsMinPosition = viewBounds_.min()[axis] - value * hiddenLength;
    Vector3 localPosition = rect->localPosition();
    const float newLocalPosition = localPosition[axis] + contentBoundsMinPosition - contentBounds_.min()[axis];
    // A change of 0.01 or less is dropped, and the axis then keeps its velocity.
    if (Mathf::Abs(localPosition[axis] - newLocalPosition) > 0.01f) {
        localPosition[axis] = newLocalPosition;
        rect->SetLocalPosition(localPosition);
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

}  // namespace Engine

/*
 * Moves a content rectangle inside a view, by pointer drags and by leftover velocity. Drag events
 * and the per-frame loop share velocityY and isDrag: OnDrag moves the content and records the
 * speed, and MoveLoop carries on with it once the drag has ended. Both go through MoveContentPosY,
 * so AdjustPosition limits the offset and publishes the normalized position after each move.
 */
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Brivel::AsyncScrollListView {

namespace {

// Share of the velocity lost every frame.
constexpr float FrameDamping = -0.05f;
// Below this the inertia stops.
constexpr float RestVelocity = 0.0001f;

}  // namespace

VerticalScroller::VerticalScroller() = default;
VerticalScroller::~VerticalScroller() = default;

void VerticalScroller::Awake() {
    if (auto* canvas = GetComponentInParent<Engine::Canvas>(true)) {
        Engine::Canvas* root = canvas->rootCanvas();
        if (root && root->renderMode() != Engine::RenderMode::ScreenSpaceOverlay) eventCamera_ = root->worldCamera();
    }
    // With anchors and pivot on the top edge, anchored y counts from the top and a taller content
    // grows downwards without shifting the offset.
    if (Engine::RectTransform* rect = content.Get()) {
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetPivot({0.5f, 1});
    }
}

void VerticalScroller::Start() {
    AdjustPosition();
    // One loop per scroller: a second one would damp and move twice in a frame.
    if (loopStarted_) return;
    loopStarted_ = true;
    MoveLoop().Forget();
}

Engine::Task<void> VerticalScroller::MoveLoop() {
    const Engine::CancellationToken token = GetCancellationTokenOnDestroy();
    while (!token.IsCancellationRequested()) {
        // Damping also runs during a drag, so a pointer held still before release loses its
        // inertia: 20 becomes 19, then 18.05.
        velocityY += velocityY * FrameDamping;
        if (!isDrag) {
            if (std::abs(velocityY) > RestVelocity)
                MoveContentPosY(velocityY);
            else
                velocityY = 0;
        }
        auto next = Engine::Tasks::NextFrame(token);
        co_await next;
    }
}

float VerticalScroller::ScrollOffset() const {
    const Engine::RectTransform* rect = content.Get();
    return rect ? rect->anchoredPosition().y : 0;
}

void VerticalScroller::SetScrollOffset(float offset) {
    if (Engine::RectTransform* rect = content.Get()) rect->SetAnchoredPosition({rect->anchoredPosition().x, offset});
}

// With a content of 1000, a view of 400 and a value of 0.25 the offset becomes 150. The value is
// published even when a rectangle is missing.
void VerticalScroller::SetNormalizedPosition(float value) {
    Engine::RectTransform* contentRect = content.Get();
    Engine::RectTransform* viewRect = view.Get();
    if (contentRect && viewRect) SetScrollOffset((contentRect->rect().height() - viewRect->rect().height()) * value);
    normalizedPosition_.SetValue(value);
}

void VerticalScroller::MoveContentPosY(float delta) {
    SetScrollOffset(ScrollOffset() + delta);
    AdjustPosition();
}

void VerticalScroller::AdjustPosition() {
    Engine::RectTransform* contentRect = content.Get();
    Engine::RectTransform* viewRect = view.Get();
    if (!contentRect || !viewRect) return;
    const float range = contentRect->rect().height() - viewRect->rect().height();
    float offset = ScrollOffset();
    // The upper limit goes first so that 0 wins for a short content: a height of 300 in a view of
    // 400 gives a range of -100, and the offset still ends at 0.
    if (offset > range) offset = range;
    if (offset < 0) offset = 0;
    SetScrollOffset(offset);
    // A content no taller than the view has nowhere to scroll: it counts as at the top.
    normalizedPosition_.SetValue(range > 0 ? offset / range : 0.0f);
}

ListScope VerticalScroller::IgnoreDragScope() {
    ignoreDrag = true;
    // The scope holds an object reference, not a bare pointer, because it may outlive the
    // scroller.
    return ListScope([self = Engine::ObjectRef<VerticalScroller>(this)] {
        if (VerticalScroller* scroller = self.Get()) scroller->ignoreDrag = false;
    });
}

// Measured against the view, which stays put while the content moves; the content's own space
// would shift under the pointer with each step.
Engine::Vector2 VerticalScroller::LocalPoint(const Engine::PointerEventData& eventData) const {
    Engine::Vector2 local;
    if (const Engine::RectTransform* viewRect = view.Get())
        Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect, eventData.position(),
                                                                         eventCamera_.Get(), local);
    return local;
}

void VerticalScroller::OnPointerDown(Engine::PointerEventData&) { velocityY = 0; }

void VerticalScroller::OnBeginDrag(Engine::PointerEventData& eventData) {
    isDrag = true;
    velocityY = 0;
    prevDragPos = LocalPoint(eventData);
    currentPointerId = eventData.pointerId();
}

void VerticalScroller::OnDrag(Engine::PointerEventData& eventData) {
    if (ignoreDrag || eventData.pointerId() != currentPointerId) return;
    const Engine::Vector2 point = LocalPoint(eventData);
    const float delta = point.y - prevDragPos.y;
    // The last step becomes the inertia: a move from y 10 to 25 shifts the content by 15 and
    // leaves 15 units per frame.
    velocityY = delta;
    MoveContentPosY(delta);
    prevDragPos = point;
}

void VerticalScroller::OnEndDrag(Engine::PointerEventData&) {
    // The velocity is kept, which lets MoveLoop take over on its next pass.
    isDrag = false;
    currentPointerId = -1;
}

}  // namespace Brivel::AsyncScrollListView

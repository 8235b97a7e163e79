#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/ui/AsyncScrollListView/ListScope.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Brivel::AsyncScrollListView {

// The list's own drag scroller: vertical only, hard limits at both ends (no elastic over-scroll)
// and an inertia that loses 5 % of the velocity every frame, whatever the frame's length. The
// scroll offset is the content's anchored y: 0 at the top, growing towards the end. Put it on the
// view, or on an object above the cells, so that their pointer events reach it.
class VerticalScroller : public Engine::MonoBehaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
public:
    // Settings of the template: the visible window and the moving rectangle that holds the cells.
    Engine::ObjectRef<Engine::RectTransform> view;
    Engine::ObjectRef<Engine::RectTransform> content;

    // Units per frame.
    float velocityY = 0;
    bool isDrag = false;
    bool ignoreDrag = false;
    Engine::Vector2 prevDragPos;
    int currentPointerId = -1;

    VerticalScroller();
    ~VerticalScroller() override;

    // 0 at the top, 1 at the bottom; 0 while the content is no taller than the view.
    float NormalizedPosition() const { return normalizedPosition_.Value(); }
    // The property's write: clamps to 0..1, then SetNormalizedPosition.
    void SetNormalizedPositionClamped(float value) { SetNormalizedPosition(value < 0 ? 0 : value > 1 ? 1 : value); }
    // Stores the value as it is and scrolls to (content height - view height) x value.
    void SetNormalizedPosition(float value);
    Engine::Rx::Observable<float> NormalizedPositionObs() const { return normalizedPosition_; }
    Engine::RectTransform* View() const { return view.Get(); }
    Engine::RectTransform* Content() const { return content.Get(); }

    float ScrollOffset() const;
    void MoveContentPosY(float delta);
    // Keeps the scroll offset within 0 .. content height - view height and publishes the
    // normalized position.
    void AdjustPosition();
    void StopMove() { velocityY = 0; }
    // Drag moves are ignored while it is open.
    ListScope IgnoreDragScope();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Task<void> MoveLoop();
    void SetScrollOffset(float offset);
    // The pointer in the view's local space.
    Engine::Vector2 LocalPoint(const Engine::PointerEventData& eventData) const;

    Engine::Rx::ReactiveProperty<float> normalizedPosition_{0.0f};
    // The camera of the UI root above the scroller; none for an overlay canvas.
    Engine::ObjectRef<Engine::Camera> eventCamera_;
    bool loopStarted_ = false;
};

}  // namespace Brivel::AsyncScrollListView

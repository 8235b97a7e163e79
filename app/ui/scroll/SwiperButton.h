#pragma once

#include "app/ui/control/ExButton.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine {

// The drag handle of a reorderable item. One swiper button in the whole app is dragged at a time,
// by one pointer: a drag that begins while another runs is ignored, as are the other pointers'
// events. A finger held `timer` seconds on the handle gives one haptic tap per press.
class SwiperButton : public UI::ExButton,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    static constexpr int NoPointer = -1;
    // Seconds of holding before the tap.
    static constexpr float timer = 0.2f;

    // The pointer dragging a swiper button anywhere, NoPointer when none.
    static int pointerId();
    // A swiper button is being dragged somewhere.
    static bool AnyDragging();

    Engine::Rx::Observable<Engine::PointerEventData> OnBeginDragObs() const { return beginDragSubject; }
    Engine::Rx::Observable<Engine::PointerEventData> OnDragObs() const { return dragSubject; }
    Engine::Rx::Observable<Engine::PointerEventData> OnEndDragObs() const { return endDragSubject; }
    // This button holds the app's drag.
    bool IsDragging() const { return dragging_; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A button that goes away during its drag frees the app's drag, so later drags still begin.
    void ReleaseDrag();

    Engine::Rx::Subject<Engine::PointerEventData> beginDragSubject;
    Engine::Rx::Subject<Engine::PointerEventData> dragSubject;
    Engine::Rx::Subject<Engine::PointerEventData> endDragSubject;
    Engine::SerialDisposable holdTimer_;
    bool dragging_ = false;
};

}  // namespace Tamsine

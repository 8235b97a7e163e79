/*
 * Turns pointer events on a handle into begin, move and end streams, while two variables shared by
 * every button let one of them hold the drag. A begin claims that state for this button and its
 * pointer; moves and the end pass on only for that pair. The end, disabling and destruction all
 * give it back through ReleaseDrag.
 */
#include "app/ui/scroll/SwiperButton.h"

#include "app/utility/device/Vibration.h"
#include "engine/rx/TimeOperators.h"

namespace Tamsine {
namespace {

// Kept apart from the id: the mouse's left button is pointer -1 too.
bool swiperButtonDragHeld = false;
int swiperButtonPointerId = SwiperButton::NoPointer;

}  // namespace

int SwiperButton::pointerId() { return swiperButtonPointerId; }

bool SwiperButton::AnyDragging() { return swiperButtonDragHeld; }

void SwiperButton::OnPointerDown(Engine::PointerEventData& eventData) {
    UI::ExButton::OnPointerDown(eventData);
    // Ticks until the release; only the first tick of a press is felt.
    auto ticks = std::make_shared<int>(0);
    holdTimer_.SetDisposable(Engine::Rx::Interval(timer).Subscribe([ticks](std::int64_t) {
        if ((*ticks)++ == 0) Vibration::Do(VibrationType::Tap);
    }));
}

void SwiperButton::OnPointerUp(Engine::PointerEventData& eventData) {
    // The empty disposable replaces the running interval, so a release before 0.2 s gives no tap.
    holdTimer_.SetDisposable({});
    UI::ExButton::OnPointerUp(eventData);
}

void SwiperButton::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (swiperButtonDragHeld) return;
    swiperButtonDragHeld = true;
    swiperButtonPointerId = eventData.pointerId();
    dragging_ = true;
    beginDragSubject.OnNext(eventData);
}

void SwiperButton::OnDrag(Engine::PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId() != swiperButtonPointerId) return;
    dragSubject.OnNext(eventData);
}

void SwiperButton::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId() != swiperButtonPointerId) return;
    // Freed before the event goes out: listeners already see IsDragging() false.
    ReleaseDrag();
    endDragSubject.OnNext(eventData);
}

void SwiperButton::ReleaseDrag() {
    // A button without the drag must leave the shared state alone, or disabling it would cut off
    // another button's drag.
    if (!dragging_) return;
    dragging_ = false;
    swiperButtonDragHeld = false;
    swiperButtonPointerId = NoPointer;
}

void SwiperButton::OnDisable() {
    ReleaseDrag();
    holdTimer_.SetDisposable({});
    UI::ExButton::OnDisable();
}

void SwiperButton::OnDestroy() {
    ReleaseDrag();
    holdTimer_.Dispose();
    UI::ExButton::OnDestroy();
}

}  // namespace Tamsine

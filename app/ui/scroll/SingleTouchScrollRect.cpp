#include "app/ui/scroll/SingleTouchScrollRect.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine {

void SingleTouchScrollRect::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (Engine::Input::touchCount() >= 2 && taken_) return;
    pointerId_ = eventData.pointerId();
    taken_ = true;
    Engine::ScrollRect::OnBeginDrag(eventData);
}

void SingleTouchScrollRect::OnDrag(Engine::PointerEventData& eventData) {
    if (!taken_ || eventData.pointerId() != pointerId_) return;
    Engine::ScrollRect::OnDrag(eventData);
}

void SingleTouchScrollRect::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!taken_ || eventData.pointerId() != pointerId_) return;
    pointerId_ = NoPointer;
    taken_ = false;
    Engine::ScrollRect::OnEndDrag(eventData);
}

void SingleTouchScrollRect::OnDisable() {
    pointerId_ = NoPointer;
    taken_ = false;
    Engine::ScrollRect::OnDisable();
}

}  // namespace Tamsine

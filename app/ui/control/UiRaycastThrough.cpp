/*
 * Forwards pointer events from this object to the one found beneath it by a fresh raycast. The
 * press fixes pointerDownTarget, and the later events go to that target, not to whatever lies
 * under the finger by then. Once the target accepts a drag, the dragging flag holds back up and
 * click until the drag ends. Disabling or destroying the overlay in the middle of a press still
 * sends the target its pointer up.
 */
#include "app/ui/control/UiRaycastThrough.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/ScrollRect.h"

namespace Tamsine::UI {

using Engine::ExecuteEvents;

void UiRaycastThrough::Awake() { eventSystem = Engine::EventSystem::current(); }

Engine::GameObject* UiRaycastThrough::NextTarget(Engine::PointerEventData& eventData) {
    Engine::EventSystem* system = eventSystem ? eventSystem.Get() : Engine::EventSystem::current();
    if (!system) return nullptr;
    std::vector<Engine::RaycastResult> hits;
    system->RaycastAll(eventData, hits);
    // Stays 0 when this object is not among the hits, which makes the topmost hit the target. For
    // hits of this object, its viewport and a button, next becomes 1, then 2 past the viewport,
    // and the button is returned.
    std::size_t next = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].gameObject.Get() == gameObject()) {
            next = i + 1;
            break;
        }
    }
    // The lookup runs once, and its result is kept even when there is no scroll view.
    if (!scrollRectLooked) {
        scrollRect = GetComponent<Engine::ScrollRect>();
        scrollRectLooked = true;
    }
    if (scrollRect && next < hits.size()) {
        Engine::RectTransform* viewport = scrollRect->viewport();
        if (viewport && hits[next].gameObject.Get() == viewport->gameObject()) ++next;
    }
    return next < hits.size() ? hits[next].gameObject.Get() : nullptr;
}

void UiRaycastThrough::OnPointerDown(Engine::PointerEventData& eventData) {
    pointerDownTarget = NextTarget(eventData);
    if (pointerDownTarget)
        ExecuteEvents::ExecuteHierarchy<Engine::IPointerDownHandler>(pointerDownTarget.Get(), eventData,
                                                                      ExecuteEvents::pointerDownHandler);
}

void UiRaycastThrough::OnPointerUp(Engine::PointerEventData& eventData) {
    // While dragging, the target has already had its pointer up from OnBeginDrag. The target is
    // kept here because the click that follows still needs it.
    if (dragging || !pointerDownTarget) return;
    ExecuteEvents::ExecuteHierarchy<Engine::IPointerUpHandler>(pointerDownTarget.Get(), eventData,
                                                                ExecuteEvents::pointerUpHandler);
}

void UiRaycastThrough::OnPointerClick(Engine::PointerEventData& eventData) {
    if (dragging || !pointerDownTarget) return;
    // A click counts only if the finger is still over the object it pressed.
    if (NextTarget(eventData) != pointerDownTarget.Get()) return;
    Engine::GameObject* target = pointerDownTarget.Get();
    // Cleared before the handler runs, so that a click which disables this overlay does not make
    // ReleasePressed send another pointer up.
    pointerDownTarget = nullptr;
    ExecuteEvents::ExecuteHierarchy<Engine::IPointerClickHandler>(target, eventData, ExecuteEvents::pointerClickHandler);
}

void UiRaycastThrough::OnInitializePotentialDrag(Engine::PointerEventData& eventData) {
    if (pointerDownTarget)
        ExecuteEvents::Execute<Engine::IInitializePotentialDragHandler>(pointerDownTarget.Get(), eventData,
                                                                         ExecuteEvents::initializePotentialDrag);
}

void UiRaycastThrough::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (!pointerDownTarget || NextTarget(eventData) != pointerDownTarget.Get()) return;
    // Execute asks the target alone, not its parents. If it does not handle drags, dragging stays
    // false and the later up and click are still passed on.
    if (!ExecuteEvents::Execute<Engine::IBeginDragHandler>(pointerDownTarget.Get(), eventData,
                                                           ExecuteEvents::beginDragHandler))
        return;
    // The control stops looking pressed before it follows the drag.
    OnPointerUp(eventData);
    // Set only after the pointer up above, since OnPointerUp returns early while dragging is true.
    dragging = true;
}

void UiRaycastThrough::OnDrag(Engine::PointerEventData& eventData) {
    if (dragging && pointerDownTarget)
        ExecuteEvents::Execute<Engine::IDragHandler>(pointerDownTarget.Get(), eventData, ExecuteEvents::dragHandler);
}

void UiRaycastThrough::OnScroll(Engine::PointerEventData& eventData) {
    if (dragging && pointerDownTarget)
        ExecuteEvents::Execute<Engine::IScrollHandler>(pointerDownTarget.Get(), eventData, ExecuteEvents::scrollHandler);
}

void UiRaycastThrough::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!dragging) return;
    // The state is reset before the handler runs, so the next press starts clean whatever the
    // handler does.
    Engine::GameObject* target = pointerDownTarget.Get();
    pointerDownTarget = nullptr;
    dragging = false;
    if (target)
        ExecuteEvents::Execute<Engine::IEndDragHandler>(target, eventData, ExecuteEvents::endDragHandler);
}

void UiRaycastThrough::ReleasePressed() {
    Engine::GameObject* target = pointerDownTarget.Get();
    pointerDownTarget = nullptr;
    dragging = false;
    if (!target) return;
    // No pointer event is at hand when the object is switched off, so the target gets a blank one.
    // A second call, as when OnDestroy follows OnDisable, finds no target and returns before this.
    Engine::PointerEventData fresh(eventSystem ? eventSystem.Get() : Engine::EventSystem::current());
    ExecuteEvents::ExecuteHierarchy<Engine::IPointerUpHandler>(target, fresh, ExecuteEvents::pointerUpHandler);
}

void UiRaycastThrough::OnDisable() { ReleasePressed(); }

void UiRaycastThrough::OnDestroy() { ReleasePressed(); }

}  // namespace Tamsine::UI

/*
 * Supplies the non-template half of event dispatch: the filter that picks receivers, the logging
 * of failed handlers, and one adapter for each built-in event. ExecuteEvents::Execute collects the
 * matching components of an object, then calls an adapter on each inside a try block. The pointer
 * adapters first check that the event data is PointerEventData. A mismatch throws there, so under
 * Execute it ends up logged once per receiver, while a direct caller of the adapter gets the
 * exception.
 */
#include "engine/ui/ExecuteEvents.h"

#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

namespace Detail {

// Execute asks this while it gathers receivers, before the first handler runs. A behaviour that an
// earlier handler disables during the same event is therefore still called.
bool ShouldSendToComponent(const Component* component) {
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(component)) return behaviour->isActiveAndEnabled();
    return true;
}

void LogEventException(const std::exception_ptr& exception, const Component* component) {
    Debug::LogException(exception, component);
}

// Since typeid is taken through a reference to a polymorphic object, `given` names the concrete
// event type that was passed, not BaseEventData.
void ThrowInvalidEventData(const std::type_info& given, const std::type_info& expected) {
    throw ArgumentException("Invalid type: " + TypeName(given) + " passed to event expecting " + TypeName(expected),
                            "data");
}

}  // namespace Detail

// Clearing first means a null or dead root leaves an empty chain, not the last call's entries.
// Inactive ancestors are included, and nothing checks them for handlers.
void ExecuteEvents::GetEventChain(GameObject* root, std::vector<Transform*>& eventChain) {
    eventChain.clear();
    if (!root || !root->IsAlive()) return;
    for (Transform* t = root->transform(); t; t = t->parent()) eventChain.push_back(t);
}

void ExecuteEvents::pointerEnterHandler(IPointerEnterHandler& handler, BaseEventData& eventData) {
    handler.OnPointerEnter(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::pointerExitHandler(IPointerExitHandler& handler, BaseEventData& eventData) {
    handler.OnPointerExit(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::pointerDownHandler(IPointerDownHandler& handler, BaseEventData& eventData) {
    handler.OnPointerDown(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::pointerUpHandler(IPointerUpHandler& handler, BaseEventData& eventData) {
    handler.OnPointerUp(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::pointerClickHandler(IPointerClickHandler& handler, BaseEventData& eventData) {
    handler.OnPointerClick(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::initializePotentialDrag(IInitializePotentialDragHandler& handler, BaseEventData& eventData) {
    handler.OnInitializePotentialDrag(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::beginDragHandler(IBeginDragHandler& handler, BaseEventData& eventData) {
    handler.OnBeginDrag(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::dragHandler(IDragHandler& handler, BaseEventData& eventData) {
    handler.OnDrag(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::endDragHandler(IEndDragHandler& handler, BaseEventData& eventData) {
    handler.OnEndDrag(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::dropHandler(IDropHandler& handler, BaseEventData& eventData) {
    handler.OnDrop(ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::scrollHandler(IScrollHandler& handler, BaseEventData& eventData) {
    handler.OnScroll(ValidateEventData<PointerEventData>(eventData));
}

// The selection events take the base event data unchecked, so any kind of event data may be sent
// with them.
void ExecuteEvents::updateSelectedHandler(IUpdateSelectedHandler& handler, BaseEventData& eventData) {
    handler.OnUpdateSelected(eventData);
}

void ExecuteEvents::selectHandler(ISelectHandler& handler, BaseEventData& eventData) {
    handler.OnSelect(eventData);
}

void ExecuteEvents::deselectHandler(IDeselectHandler& handler, BaseEventData& eventData) {
    handler.OnDeselect(eventData);
}

}  // namespace Engine

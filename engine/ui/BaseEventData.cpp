/*
 * Answers questions about an event by asking its event system at the time of the call, so results
 * follow the current module and selection. Once that system is gone, lookups give null and
 * selecting does nothing.
 */
#include "engine/ui/BaseEventData.h"

#include "engine/ui/BaseInputModule.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
BaseEventData::~BaseEventData() = default;

EventSystem* BaseEventData::eventSystem() const { return eventSystem_.Get(); }

BaseInputModule* BaseEventData::currentInputModule() const {
    EventSystem* system = eventSystem();
    return system ? system->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    EventSystem* system = eventSystem();
    return system ? system->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* value) {
    // Passes this event along with the selection.
    if (EventSystem* system = eventSystem()) system->SetSelectedGameObject(value, this);
}

}  // namespace Engine

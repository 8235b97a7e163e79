/*
 * Implements the pointer state that takes more than a plain store: the press history and the
 * raycast cameras.
 */
#include "engine/ui/PointerEventData.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/BaseRaycaster.h"

namespace Engine {

PointerEventData::PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}
PointerEventData::~PointerEventData() = default;

void PointerEventData::SetPointerPress(GameObject* value) {
    GameObject* current = pointerPress_.Get();
    // Setting the same object again must not overwrite lastPress_: A, B, B keeps A. Clearing does
    // count as a change, so A then null makes A the last press.
    if (current == value) return;
    lastPress_ = current;
    pointerPress_ = value;
}

Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* module = pointerCurrentRaycast_.module.Get();
    return module ? module->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* module = pointerPressRaycast_.module.Get();
    return module ? module->eventCamera() : nullptr;
}

}  // namespace Engine

/*
 * Gives input modules their shared hover tracking, raycast picking and reusable event data.
 * Enabling or disabling a module makes the event system update its module list, and
 * HandlePointerExitAndEnter keeps pointerEnter and the hovered list in step with the events it
 * sends.
 */
#include "engine/ui/BaseInputModule.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

BaseInputModule::BaseInputModule() = default;
BaseInputModule::~BaseInputModule() = default;

EventSystem* BaseInputModule::eventSystem() const {
    // Looked up on first use, and again whenever the cached reference has become empty.
    if (!eventSystem_) eventSystem_ = GetComponent<EventSystem>();
    return eventSystem_.Get();
}

void BaseInputModule::OnEnable() {
    if (EventSystem* system = eventSystem()) system->UpdateModules();
}

void BaseInputModule::OnDisable() {
    if (EventSystem* system = eventSystem()) system->UpdateModules();
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    // The first usable entry wins, so the order of the candidates decides.
    for (const auto& candidate : candidates)
        if (candidate.gameObject) return candidate;
    return RaycastResult();
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* first, GameObject* second) {
    if (!first || !second) return nullptr;
    // Climbing from the first object upwards makes the first match the nearest shared ancestor.
    for (Transform* a = first->transform(); a; a = a->parent())
        for (Transform* b = second->transform(); b; b = b->parent())
            if (a == b) return a->gameObject();
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& currentPointerData, GameObject* newEnterTarget) {
    // Leaving everything: every hovered object hears of it, the deepest first.
    if (!newEnterTarget || !currentPointerData.pointerEnter()) {
        // Handlers get the same event data and could change its list, so the loop runs over a
        // copy.
        const auto hovered = currentPointerData.hovered;
        currentPointerData.hovered.clear();
        for (const auto& object : hovered)
            ExecuteEvents::Execute(object.Get(), currentPointerData, ExecuteEvents::pointerExitHandler);
        if (!newEnterTarget) {
            currentPointerData.SetPointerEnter(nullptr);
            return;
        }
    }
    if (currentPointerData.pointerEnter() == newEnterTarget) return;

    // Moving from C in A/B/C to D in A/D sends exits to C and B and an enter to D; A stays hovered
    // and hears nothing. Without a previous target the root is null, and the enters climb to the
    // top.
    GameObject* commonRoot = FindCommonRoot(currentPointerData.pointerEnter(), newEnterTarget);
    if (GameObject* oldEnter = currentPointerData.pointerEnter()) {
        for (Transform* t = oldEnter->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) break;
            GameObject* leaving = t->gameObject();
            auto& hovered = currentPointerData.hovered;
            hovered.erase(std::remove_if(hovered.begin(), hovered.end(),
                                         [leaving](const ObjectRef<GameObject>& h) { return h.Get() == leaving; }),
                          hovered.end());
            ExecuteEvents::Execute(leaving, currentPointerData, ExecuteEvents::pointerExitHandler);
        }
    }

    // Set between the two passes: exit handlers still see the old target, enter handlers the new
    // one.
    currentPointerData.SetPointerEnter(newEnterTarget);
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        GameObject* entering = t->gameObject();
        currentPointerData.hovered.emplace_back(entering);
        ExecuteEvents::Execute(entering, currentPointerData, ExecuteEvents::pointerEnterHandler);
    }
}

BaseEventData& BaseInputModule::GetBaseEventData() {
    if (baseEventData_.eventSystem() != eventSystem()) baseEventData_ = BaseEventData(eventSystem());
    // One object serves every call, so a later call clears the used flag on a reference handed out
    // earlier.
    baseEventData_.Reset();
    return baseEventData_;
}

}  // namespace Engine

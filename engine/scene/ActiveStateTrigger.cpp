#include "engine/scene/ActiveStateTrigger.h"

#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

ActiveStateTrigger* ActiveStateTrigger::On(GameObject* gameObject) {
    if (!gameObject) return nullptr;
    if (auto* trigger = gameObject->GetComponent<ActiveStateTrigger>()) return trigger;
    return gameObject->AddComponent<ActiveStateTrigger>();
}

Rx::Observable<bool> ActiveStateTrigger::ActiveChangedAsObservable() const {
    // The destroy stream also ends the subscriptions of a trigger that never woke (its object was
    // never shown), whose OnDestroy does not run.
    return Rx::Observable<bool>(changed_).TakeUntil(OnDestroyAsObservable());
}

void ActiveStateTrigger::OnEnable() {
    if (!changed_.IsDisposed()) changed_.OnNext(true);
}

void ActiveStateTrigger::OnDisable() {
    if (!changed_.IsDisposed()) changed_.OnNext(false);
}

void ActiveStateTrigger::OnDestroy() {
    if (!changed_.IsDisposed()) changed_.OnCompleted();
}

Rx::Observable<bool> ActiveInHierarchyChangedAsObservable(GameObject* gameObject) {
    ActiveStateTrigger* trigger = ActiveStateTrigger::On(gameObject);
    if (!trigger) return Rx::Empty<bool>();
    return trigger->ActiveChangedAsObservable();
}

}  // namespace Engine

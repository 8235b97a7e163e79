#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {

class GameObject;

// Tells when its GameObject is shown or hidden in the hierarchy (itself and all its parents
// active, or no longer): true when shown, false when hidden. The stream completes when the
// GameObject is destroyed (after a last false when it was shown).
class ActiveStateTrigger final : public MonoBehaviour {
public:
    // The trigger on the object, added when it has none; null for null.
    static ActiveStateTrigger* On(GameObject* gameObject);

    Rx::Observable<bool> ActiveChangedAsObservable() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Rx::Subject<bool> changed_;
};

// The shown / hidden changes of the object from now on, ending when it is destroyed; a null or
// destroyed object gives a stream that completes at once.
Rx::Observable<bool> ActiveInHierarchyChangedAsObservable(GameObject* gameObject);

}  // namespace Engine

#pragma once

#include <string>

#include "engine/animation/AnimationEventTarget.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Animator;
}

namespace Tamsine {

// Sits beside an animator: plays its states by key and relays the texts its clips send through
// the animation event "SendString".
class AnimationEventInvoker final : public Engine::MonoBehaviour, public Engine::AnimationEventTarget {
public:
    AnimationEventInvoker();
    ~AnimationEventInvoker() override;

    Engine::Rx::Observable<std::string> StringObservable() const { return stringSubject.AsObservable(); }
    // The animator of this object, looked up on first use.
    Engine::Animator* Animator();
    // Whether this component's own object is switched on (whatever its parents are).
    bool IsPlaying() const;
    // Shows the object, then plays the state named `key` to its end.
    Engine::Task<void> PlayAsync(const std::string& key, Engine::CancellationToken token = {});
    void SendString(const std::string& key);

private:
    Engine::Rx::Subject<std::string> stringSubject;
    Engine::ObjectRef<Engine::Animator> animator;
};

}  // namespace Tamsine

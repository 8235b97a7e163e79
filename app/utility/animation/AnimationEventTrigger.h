#pragma once

#include <string>

#include "engine/animation/AnimationEventTarget.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Animator;
}

namespace Tamsine {

// Relays the texts clips send through the animation event "SendString"; its animator is the one
// its screen template names.
class AnimationEventTrigger final : public Engine::MonoBehaviour, public Engine::AnimationEventTarget {
public:
    AnimationEventTrigger();
    ~AnimationEventTrigger() override;

    Engine::Rx::Observable<std::string> StringObservable() const { return stringSubject.AsObservable(); }
    Engine::Animator* Animator() const { return animator.Get(); }
    void SetAnimator(Engine::Animator* value) { animator = value; }
    void SendString(const std::string& key);

private:
    Engine::Rx::Subject<std::string> stringSubject;
    Engine::ObjectRef<Engine::Animator> animator;
};

}  // namespace Tamsine

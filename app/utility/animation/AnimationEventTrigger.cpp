/*
 * Forwards each text a clip sends with "SendString" to subscribers through a subject, which is
 * disposed along with the component.
 */
#include "app/utility/animation/AnimationEventTrigger.h"

#include "engine/animation/Animator.h"

namespace Tamsine {

AnimationEventTrigger::AnimationEventTrigger() {
    RegisterAnimationEventString("SendString", [this](const std::string& key) { SendString(key); });
}

AnimationEventTrigger::~AnimationEventTrigger() { stringSubject.Dispose(); }

void AnimationEventTrigger::SendString(const std::string& key) { stringSubject.OnNext(key); }

}  // namespace Tamsine

/*
 * Ties one object's animator to awaiting callers and to listeners of clip texts. The constructor
 * binds the event name to SendString, which pushes each text into the subject, while PlayAsync
 * switches the object on and leaves the playing and waiting to AnimatorExtension.
 */
#include "app/utility/animation/AnimationEventInvoker.h"

#include "app/utility/animation/AnimatorExtension.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {

AnimationEventInvoker::AnimationEventInvoker() {
    RegisterAnimationEventString("SendString", [this](const std::string& key) { SendString(key); });
}

AnimationEventInvoker::~AnimationEventInvoker() { stringSubject.Dispose(); }

Engine::Animator* AnimationEventInvoker::Animator() {
    if (!animator && gameObject()) animator = gameObject()->GetComponent<Engine::Animator>();
    return animator.Get();
}

bool AnimationEventInvoker::IsPlaying() const { return gameObject() && gameObject()->activeSelf(); }

Engine::Task<void> AnimationEventInvoker::PlayAsync(const std::string& key, Engine::CancellationToken token) {
    Engine::Animator* played = Animator();
    // Activation must come before the hand-over: AnimatorExtension completes at once, without
    // playing, for an animator whose object is inactive.
    if (gameObject()) gameObject()->SetActive(true);
    return AnimatorExtension::PlayAsync(played, key, 1.0f, 0, 0.0f, 1.0f, std::move(token));
}

void AnimationEventInvoker::SendString(const std::string& key) { stringSubject.OnNext(key); }

}  // namespace Tamsine

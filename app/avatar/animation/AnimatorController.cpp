/*
 * Turns animation events into sounds and a finished signal, and passes parameter changes on to the
 * animator. The constructor ties three event names to the methods below, so a clip's event runs
 * the same code as a direct call. Sounds go from a number to a name and then to the player, while
 * the finished signal goes to the listeners.
 */
#include "app/avatar/animation/AnimatorController.h"

#include <exception>
#include <string>

#include "app/audio/AudioPlayer.h"
#include "app/audio/AudioTypeExtension.h"
#include "engine/animation/Animator.h"

AnimatorController::AnimatorController() {
    // The names must match the function names written in the clips. The cast checks nothing, so a
    // number outside the enum still reaches PlaySE.
    RegisterAnimationEventInt("PlaySE", [this](int seType) { PlaySE(static_cast<Tamsine::Audio::SeType>(seType)); });
    RegisterAnimationEventInt("PlayJINGLE", [this](int jingleType) {
        PlayJINGLE(static_cast<Tamsine::Audio::JingleType>(jingleType));
    });
    RegisterAnimationEvent("AnimationEnded", [this] { AnimationEnded(); });
}

AnimatorController::~AnimatorController() = default;

void AnimatorController::SetTrigger(std::string_view name) {
    // The animator is looked up on each call; once it is gone, or before one is set, the change is
    // dropped and not kept for later.
    if (Engine::Animator* anim = _anim.Get()) anim->SetTrigger(name);
}

void AnimatorController::SetInteger(std::string_view name, int value) {
    if (Engine::Animator* anim = _anim.Get()) anim->SetInteger(name, value);
}

void AnimatorController::SetBool(std::string_view name, bool value) {
    if (Engine::Animator* anim = _anim.Get()) anim->SetBool(name, value);
}

// A sound is never worth failing an animation for: errors, an unknown kind or no player at all
// end the request quietly.
void AnimatorController::PlaySE(Tamsine::Audio::SeType seType) {
    try {
        // The lookup stands inside the try because a failure there must not reach the animation
        // either.
        const std::string& name = Tamsine::Audio::AudioTypeExtension::ToName(seType);
        if (audioPlayer) audioPlayer->PlaySe(name, 0);
    } catch (...) {
    }
}

void AnimatorController::PlayJINGLE(Tamsine::Audio::JingleType jingleType) {
    try {
        const std::string& name = Tamsine::Audio::AudioTypeExtension::ToName(jingleType);
        if (audioPlayer) audioPlayer->PlayJingle(name, 0);
    } catch (...) {
    }
}

void AnimatorController::AnimationEnded() { _onAnimationEnded.Invoke(); }

void AnimatorController::OnDestroy() { _onAnimationEnded.RemoveAllListeners(); }

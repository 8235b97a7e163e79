#pragma once

#include <string_view>

#include "app/audio/JingleType.h"
#include "app/audio/SeType.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Tamsine::Audio {
class AudioPlayer;
}

// A receiver of a template's animation events: it sets parameters on its animator, plays the
// sounds clips ask for, and tells listeners that an animation ended. Sound failures, a missing
// player among them, are swallowed. Main thread.
class AnimatorController : public Engine::MonoBehaviour, public Engine::AnimationEventTarget {
public:
    AnimatorController();
    ~AnimatorController() override;

    Engine::Animator* Anim() const { return _anim.Get(); }
    // Set by the template.
    void SetAnim(Engine::Animator* anim) { _anim = anim; }
    Engine::UIEvent<>& OnAnimationEnded() { return _onAnimationEnded; }
    // The player lives as long as the application; null turns the sounds off.
    void SetAudioPlayer(Tamsine::Audio::AudioPlayer* audioPlayer) { this->audioPlayer = audioPlayer; }

    void SetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);

    void PlaySE(Tamsine::Audio::SeType seType);
    void PlayJINGLE(Tamsine::Audio::JingleType jingleType);
    // Calls every listener of OnAnimationEnded.
    void AnimationEnded();

protected:
    void OnDestroy() override;

private:
    Engine::ObjectRef<Engine::Animator> _anim;
    Engine::UIEvent<> _onAnimationEnded;
    Tamsine::Audio::AudioPlayer* audioPlayer = nullptr;
};

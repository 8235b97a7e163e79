#pragma once

#include <functional>
#include <string>

#include "app/audio/AudioGroup.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {

// Plays the sound effects clips ask for through the animation event "PlaySe", with the
// process-wide sound handler the application binds to its audio player at start-up.
class AnimationEventReceiver final : public Engine::MonoBehaviour, public Engine::AnimationEventTarget {
public:
    // (group, clip name, loop, delay in seconds).
    using PlayAudioDelegate = std::function<void(Audio::AudioGroup group, const std::string& name, bool loop, float delay)>;

    AnimationEventReceiver();

    // Engine shutdown unbinds it.
    static void SetStaticMethod(PlayAudioDelegate playAudio);
    // An empty value asks for nothing; so does a receiver while no handler is bound.
    void PlaySe(const std::string& value);
};

}  // namespace Tamsine

#pragma once

#include <memory>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace Brivel::Audio {

// One looping sound effect that ends with its tail: while it plays the whole clip loops; Stop
// lets the part after the loop end play out. Positions are in frames of the clip. Main thread only.
class LoopSeSource {
public:
    LoopSeSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup);

    // Restarts the source on `clip`, looping; nothing once the source is gone.
    void Play(std::shared_ptr<Engine::AudioClip> clip, int loopStart, int loopEnd);
    // Without loop points, or before the playback has passed the loop start, stops at once; else
    // jumps to the loop end and lets the rest of the clip play out.
    void Stop();

private:
    Engine::ObjectRef<Engine::AudioSource> audioSource_;
    int loopEnd_ = 0;
    int loopStart_ = 0;
};

}  // namespace Brivel::Audio

/*
 * Keeps one source repeating a whole clip until Stop, which uses the loop points of the last Play
 * to choose between cutting the sound and playing its tail.
 */
#include "framework/audio/LoopSeSource.h"

namespace Brivel::Audio {

LoopSeSource::LoopSeSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup) {
    auto* source = rootObject.AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetOutputAudioMixerGroup(std::move(mixerGroup));
    audioSource_ = source;
}

void LoopSeSource::Play(std::shared_ptr<Engine::AudioClip> clip, int loopStart, int loopEnd) {
    Engine::AudioSource* source = audioSource_.Get();
    if (!source) return;
    loopStart_ = loopStart;
    loopEnd_ = loopEnd;
    source->Stop();
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->Play();
}

void LoopSeSource::Stop() {
    Engine::AudioSource* source = audioSource_.Get();
    if (!source) return;
    if (loopStart_ == 0 && loopEnd_ == 0) {
        source->Stop();
        return;
    }
    // Looping goes off first, or the tail would start the clip again. With points 1000 and 5000,
    // stopping at frame 3000 jumps to 5000; at frame 1000 it stops at once.
    source->SetLoop(false);
    if (source->timeSamples() > loopStart_)
        source->SetTimeSamples(loopEnd_);
    else
        source->Stop();
}

}  // namespace Brivel::Audio

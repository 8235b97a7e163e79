/*
 * Plays sound effects on pooled sources and fades them out by clip name. Play sets the chosen
 * source up anew, since it keeps the settings of its last use, and tracks it once started.
 */
#include "framework/audio/SeSource.h"

#include "framework/audio/AudioSourceExtension.h"

namespace Brivel::Audio {

namespace {

constexpr float seStopFadeSeconds = 0.1f;
constexpr int seDefaultPriority = 128;

}  // namespace

SeSource::SeSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup, int simultaneous)
    : pool_(rootObject, mixerGroup, simultaneous, false) {}

SeSource::~SeSource() { Dispose(); }

void SeSource::Play(std::shared_ptr<Engine::AudioClip> clip, bool loop) {
    Engine::AudioSource* source = pool_.Choose();
    if (!source) return;
    // A source that was faded out ends at volume 0 and would stay silent.
    source->SetVolume(1);
    source->SetPriority(seDefaultPriority + static_cast<int>(pool_.trackedCount()));
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->Play();
    pool_.Track(source);
}

void SeSource::Stop(const std::string& key) {
    if (pool_.disposed()) return;
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        Engine::AudioSource* source = pool_.At(i);
        if (!source || !source->isPlaying() || !source->clip() || source->clip()->name() != key) continue;
        // The callback holds an object reference, as the source may be destroyed during the fade.
        AudioSourceExtension::Fade(*source, 0, seStopFadeSeconds, [stopping = Engine::ObjectRef<Engine::AudioSource>(source)] {
            if (Engine::AudioSource* faded = stopping.Get()) {
                faded->Stop();
                faded->SetClip(nullptr);
            }
        });
        // The source still sounds until the fade ends, so Choose can neither take it as idle nor
        // steal it.
        pool_.Untrack(static_cast<int>(i));
    }
}

void SeSource::StopAll() { pool_.StopAll(); }

void SeSource::Dispose() { pool_.Dispose(); }

}  // namespace Brivel::Audio

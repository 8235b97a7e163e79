/*
 * Starts each jingle on a source taken from the pool and then reports it with Track, so that a
 * later Choose can find the oldest.
 */
#include "framework/audio/JingleSource.h"

namespace Brivel::Audio {

namespace {

constexpr int jingleDefaultPriority = 128;

}  // namespace

JingleSource::JingleSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup)
    : pool_(rootObject, mixerGroup, Simultaneous, false) {}

JingleSource::~JingleSource() { Dispose(); }

void JingleSource::Play(std::shared_ptr<Engine::AudioClip> clip) {
    Engine::AudioSource* source = pool_.Choose();
    if (!source) return;
    // An idle or stolen source is untracked here, so at most one play is counted: 128 or 129.
    source->SetPriority(jingleDefaultPriority + static_cast<int>(pool_.trackedCount()));
    source->SetClip(std::move(clip));
    source->Play();
    pool_.Track(source);
}

void JingleSource::StopAll() { pool_.StopAll(); }

void JingleSource::Dispose() { pool_.Dispose(); }

}  // namespace Brivel::Audio

#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace Brivel::Audio {

// A fixed set of sources on one object and the plays started on them, oldest first: what the
// sound-effect and jingle pools share. Main thread only.
class SourcePool {
public:
    // `count` sources on `rootObject`, not starting on creation, routed to `mixerGroup`.
    SourcePool(Engine::GameObject& rootObject, const std::shared_ptr<Engine::AudioMixerGroup>& mixerGroup, int count,
               bool loop);

    bool disposed() const { return disposed_; }
    // The source for a new play, or null when none can be given: an idle one (the lowest-numbered),
    // else, when at least two plays are tracked, the oldest tracked play, stopped and untracked.
    Engine::AudioSource* Choose();
    // Records a play just started on `source`.
    void Track(const Engine::AudioSource* source);
    void Untrack(int index);
    std::size_t trackedCount() const { return playingIndexes_.size(); }

    std::size_t size() const { return audioSources_.size(); }
    // The source at `index`, null once destroyed.
    Engine::AudioSource* At(std::size_t index) const { return audioSources_[index].Get(); }

    // Stops every source at once (looping off, clip cleared) and forgets every play.
    void StopAll();
    // Stops the sources, clears their clips and releases them; the pool then gives none.
    void Dispose();

private:
    int IndexOf(const Engine::AudioSource* source) const;
    void ForgetEnded();

    std::vector<int> playingIndexes_;
    std::vector<Engine::ObjectRef<Engine::AudioSource>> audioSources_;
    bool disposed_ = false;
};

}  // namespace Brivel::Audio

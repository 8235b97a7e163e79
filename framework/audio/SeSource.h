#pragma once

#include <memory>
#include <string>

#include "framework/audio/SourcePool.h"

namespace Brivel::Audio {

// The sound-effect pool: `simultaneous` sources on one object. A play takes an idle source, else
// steals the oldest tracked play when at least two are tracked, else is dropped. Disposable; after
// disposal every call does nothing. Main thread only.
class SeSource {
public:
    SeSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup, int simultaneous);
    ~SeSource();
    SeSource(const SeSource&) = delete;
    SeSource& operator=(const SeSource&) = delete;

    // Plays at full volume (undoing a fade-out), with a lower priority the more plays are tracked.
    void Play(std::shared_ptr<Engine::AudioClip> clip, bool loop);
    // Fades every source playing a clip named `key` out over 0.1 s, then stops it and clears its
    // clip; the plays are forgotten at once.
    void Stop(const std::string& key);
    void StopAll();
    void Dispose();

private:
    SourcePool pool_;
};

}  // namespace Brivel::Audio

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/MonoBehaviour.h"

namespace Brivel::Audio {

// Drives the volume fades of audio sources, once a frame on the unscaled clock, so fades go on
// while the game's time scale is slowed or stopped. One fader runs at a time: the first fader
// component to wake becomes the fader object; a later one destroys its own object. The state is
// static and goes back to empty at every engine shutdown. Main thread only.
class AudioFader final : public Engine::MonoBehaviour {
public:
    struct Param {
        float addTime = 0;   // unscaled seconds when it was added
        float duration = 0;  // seconds
        float endVolume = 0;
        std::function<void()> onComplete;
        Engine::ObjectRef<Engine::AudioSource> src;
        float startVolume = 0;
    };

    // Registers a fade of `source` to `volume` over `duration` seconds, replacing (without running
    // its completion) any fade of the same source. Adds a fader to the source's object when there
    // is no fader object and that object has none. Use AudioSourceExtension::Fade.
    static void Add(Engine::AudioSource& source, float volume, float duration, std::function<void()> onComplete);
    // Drops the fade of `source`, if any, without running its completion.
    static void Remove(const Engine::AudioSource& source);

    // The object that carries the running fader, or null.
    static Engine::GameObject* RootObject();
    // The fades, oldest first.
    static const std::vector<std::shared_ptr<Param>>& Items();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Brivel::Audio

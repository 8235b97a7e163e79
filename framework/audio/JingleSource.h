#pragma once

#include <memory>

#include "framework/audio/SourcePool.h"

namespace Brivel::Audio {

// The jingle pool: two sources on one object, chosen as the sound-effect pool chooses. Jingles
// never loop and are never faded. Disposable; after disposal every call does nothing. Main thread
// only.
class JingleSource {
public:
    static constexpr int Simultaneous = 2;

    JingleSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup);
    ~JingleSource();
    JingleSource(const JingleSource&) = delete;
    JingleSource& operator=(const JingleSource&) = delete;

    void Play(std::shared_ptr<Engine::AudioClip> clip);
    void StopAll();
    void Dispose();

private:
    SourcePool pool_;
};

}  // namespace Brivel::Audio

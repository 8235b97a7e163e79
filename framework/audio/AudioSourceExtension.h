#pragma once

#include <functional>

#include "engine/audio/AudioSource.h"

namespace Brivel::Audio {

// Volume fades of audio sources (see AudioFader).
class AudioSourceExtension {
public:
    // Fades `source` to `volume` over `duration` seconds of unscaled time, then runs `onComplete`.
    // A duration of 0 sets the volume and runs `onComplete` at once, and ends any fade the source
    // had. A later fade of the same source replaces this one, whose completion then never runs.
    static void Fade(Engine::AudioSource& source, float volume, float duration);
    static void Fade(Engine::AudioSource& source, float volume, float duration, std::function<void()> onComplete);
};

}  // namespace Brivel::Audio

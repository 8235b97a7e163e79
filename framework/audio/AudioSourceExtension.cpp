#include "framework/audio/AudioSourceExtension.h"

#include "framework/audio/AudioFader.h"

namespace Brivel::Audio {

void AudioSourceExtension::Fade(Engine::AudioSource& source, float volume, float duration) {
    Fade(source, volume, duration, nullptr);
}

void AudioSourceExtension::Fade(Engine::AudioSource& source, float volume, float duration,
                                std::function<void()> onComplete) {
    if (duration == 0) {
        // A fade still running would take the volume back and later finish with its own action.
        AudioFader::Remove(source);
        source.SetVolume(volume);
        if (onComplete) onComplete();
        return;
    }
    AudioFader::Add(source, volume, duration, std::move(onComplete));
}

}  // namespace Brivel::Audio

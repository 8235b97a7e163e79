#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Brivel::Audio {

// A player of sounds by group (T) and asset-name key; delays are in seconds.
template <class T>
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    virtual void Play(T group, const std::string& key, bool loop, float delay) = 0;
    virtual void PlayForClip(T group, std::shared_ptr<Engine::AudioClip> clip, bool loop, float delay) = 0;
    virtual void Stop(T group, const std::string& key) = 0;
    virtual void PlayJingle(const std::string& key, float delay) = 0;
    virtual void PlayVoice(const std::string& key, float delay) = 0;
    virtual void PlayCharacterSe(const std::string& key, float delay) = 0;
};

}  // namespace Brivel::Audio

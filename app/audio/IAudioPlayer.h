#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Tamsine::Audio {

// Sounds of any group (T) by asset-name key, or by clip; delays in seconds.
template <class T>
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    virtual void Play(T group, const std::string& key, bool loop, float delay) = 0;
    virtual void PlayForClip(T group, std::shared_ptr<Engine::AudioClip> clip, bool loop, float delay) = 0;
    virtual void Stop(T group, const std::string& key) = 0;
};

}  // namespace Tamsine::Audio

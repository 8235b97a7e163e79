#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/rx/Observable.h"

namespace Brivel::Audio {

// Where the clips of a group (T) come from, by asset name.
template <class T>
class IAudioClipRepository {
public:
    virtual ~IAudioClipRepository() = default;
    // One clip (or null), then completion.
    virtual Engine::Rx::Observable<std::shared_ptr<Engine::AudioClip>> LoadAsync(T group, const std::string& assetName,
                                                                                 const std::string& valiant) = 0;
    // The loop region (start, end) of a sound, in frames.
    virtual std::pair<int, int> GetLoopPoint(const std::string& key) = 0;
};

}  // namespace Brivel::Audio

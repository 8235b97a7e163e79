#pragma once

#include <memory>
#include <string>

#include "app/audio/BgmAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/rx/Observable.h"

namespace Tamsine::Audio {

// Where the player's clips come from, by asset name. Each stream yields one value (null when
// there is nothing to give) and completes.
template <class T>
class IAudioClipRepository {
public:
    virtual ~IAudioClipRepository() = default;
    virtual Engine::Rx::Observable<std::shared_ptr<BgmAsset>> LoadBgmAsync(const std::string& assetName,
                                                                           const std::string& valiant) = 0;
    virtual Engine::Rx::Observable<std::shared_ptr<Engine::AudioClip>> LoadAsync(T group, const std::string& assetName,
                                                                                 const std::string& valiant) = 0;
};

}  // namespace Tamsine::Audio

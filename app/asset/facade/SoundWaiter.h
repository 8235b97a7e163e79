#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/audio/AudioGroup.h"
#include "app/audio/IAudioClipRepository.h"

namespace Tamsine {

// The audio player's sounds from the content packages. Until a manifest is loaded (the readiness
// test says no) every request yields none; sound packages are not read yet, so a ready loader has
// nothing to give either.
class SoundWaiter final : public Audio::IAudioClipRepository<Audio::AudioGroup> {
public:
    explicit SoundWaiter(std::function<bool()> isValid);

    bool IsValid() const { return isValid_ && isValid_(); }

    Engine::Rx::Observable<std::shared_ptr<BgmAsset>> LoadBgmAsync(const std::string& assetName,
                                                                          const std::string& valiant) override;
    Engine::Rx::Observable<std::shared_ptr<Engine::AudioClip>> LoadAsync(Audio::AudioGroup group,
                                                                         const std::string& assetName,
                                                                         const std::string& valiant) override;

private:
    std::function<bool()> isValid_;
};

}  // namespace Tamsine

#include "app/asset/facade/SoundWaiter.h"

#include "engine/rx/Factories.h"

namespace Tamsine {

SoundWaiter::SoundWaiter(std::function<bool()> isValid) : isValid_(std::move(isValid)) {}

Engine::Rx::Observable<std::shared_ptr<BgmAsset>> SoundWaiter::LoadBgmAsync(const std::string&,
                                                                                   const std::string&) {
    return Engine::Rx::Return(std::shared_ptr<BgmAsset>());
}

Engine::Rx::Observable<std::shared_ptr<Engine::AudioClip>> SoundWaiter::LoadAsync(Audio::AudioGroup,
                                                                                  const std::string&,
                                                                                  const std::string&) {
    return Engine::Rx::Return(std::shared_ptr<Engine::AudioClip>());
}

}  // namespace Tamsine

#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Tamsine {

// The clips built into the app rather than downloaded.
struct IncludeSoundAssets {
    std::vector<std::shared_ptr<Engine::AudioClip>> bgmAssets;
    std::vector<std::shared_ptr<Engine::AudioClip>> seAssets;
};

}  // namespace Tamsine

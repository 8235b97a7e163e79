#pragma once

#include <memory>
#include <optional>

#include "app/audio/LoopPoint.h"
#include "engine/audio/AudioClip.h"

namespace Tamsine {

// A background-music tune with its loop region, when the tune has one.
struct BgmAsset {
    std::shared_ptr<Engine::AudioClip> Clip;
    std::optional<Tamsine::LoopPoint> LoopPoint;
};

}  // namespace Tamsine

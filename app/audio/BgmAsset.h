#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "app/audio/LoopPoint.h"
#include "engine/audio/AudioClip.h"

namespace Tamsine {

// A background-music tune with its loop region, when the tune has one.
struct BgmAsset {
    std::shared_ptr<Engine::AudioClip> Clip;
    std::optional<Tamsine::LoopPoint> LoopPoint;

    // The clip with the loop region read from `loopText` (JSON); none for an empty or unreadable
    // text.
    static BgmAsset Create(std::shared_ptr<Engine::AudioClip> clip, std::string_view loopText) {
        BgmAsset asset{std::move(clip), std::nullopt};
        if (!loopText.empty()) asset.LoopPoint = LoopPoint::FromJson(loopText);
        return asset;
    }
};

}  // namespace Tamsine

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/animation/AvatarFacialAnimationType.h"
#include "engine/core/Object.h"

namespace Engine {
class AnimationClip;
}

namespace Tamsine {

// The table of facial clips by type, a content asset (the built-in one is
// "Avatar/Common/AvatarFacialAnimations"). Each type appears at most once in the list.
class AvatarFacialAnimationResolver final : public Engine::Object {
public:
    struct AvatarFacialAnimationClip {
        AvatarFacialAnimationType facialAnimationType = AvatarFacialAnimationType::NONE;
        std::shared_ptr<Engine::AnimationClip> animationClip;
    };
    using ClipMap = std::map<AvatarFacialAnimationType, std::shared_ptr<Engine::AnimationClip>>;

    explicit AvatarFacialAnimationResolver(std::string name = {});
    ~AvatarFacialAnimationResolver() override;

    std::vector<AvatarFacialAnimationClip> animationClips;

    // The map built from the list on first use and kept. ArgumentException when a type appears
    // twice.
    const ClipMap& AnimationTypeToClips();
    // Null for a type without a clip.
    std::shared_ptr<Engine::AnimationClip> GetClip(AvatarFacialAnimationType type);

private:
    std::optional<ClipMap> animationTypeClips_;
};

}  // namespace Tamsine

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/avatar/animation/AvatarAnimationType.h"
#include "engine/core/Object.h"

namespace Engine {
class AnimationClip;
}

namespace Tamsine {

// The table of built-in body clips by animation type, a content asset. The app ships one under
// Path, loaded once by the avatar creator.
class AvatarAnimationResolver final : public Engine::Object {
public:
    static constexpr std::string_view Path = "Avatar/Common/AvatarAnimations";

    struct AvatarAnimationClip {
        AvatarAnimationType avatarAnimationType{};
        std::shared_ptr<Engine::AnimationClip> animationClip;
    };

    // Authored with the asset; each type at most once.
    std::vector<AvatarAnimationClip> animationClips;

    // The clip of that type, null when there is none. The first lookup builds the table from
    // animationClips; a type listed twice makes that an ArgumentException.
    std::shared_ptr<Engine::AnimationClip> GetClip(AvatarAnimationType type);

    // Registers the stand-in table under Path, once.
    static void Register();

private:
    std::optional<std::map<AvatarAnimationType, std::shared_ptr<Engine::AnimationClip>>> animationTypeClips;
};

}  // namespace Tamsine

/*
 * Answers a facial type with its clip by turning the asset's list into a map on the first lookup.
 * Later lookups read the kept map, so entries added to the list after that are not seen.
 */
#include "app/avatar/animation/AvatarFacialAnimationResolver.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {

AvatarFacialAnimationResolver::AvatarFacialAnimationResolver(std::string name) : Engine::Object(std::move(name)) {}
AvatarFacialAnimationResolver::~AvatarFacialAnimationResolver() = default;

const AvatarFacialAnimationResolver::ClipMap& AvatarFacialAnimationResolver::AnimationTypeToClips() {
    if (!animationTypeClips_) {
        ClipMap map;
        for (const AvatarFacialAnimationClip& entry : animationClips) {
            // emplace refuses a key already present, so a second entry for a type throws. The map
            // is still local then: nothing is kept, and the next call builds again.
            if (!map.emplace(entry.facialAnimationType, entry.animationClip).second)
                throw Engine::ArgumentException("A facial animation type appears twice in the clip table.",
                                                "animationClips");
        }
        animationTypeClips_ = std::move(map);
    }
    return *animationTypeClips_;
}

std::shared_ptr<Engine::AnimationClip> AvatarFacialAnimationResolver::GetClip(AvatarFacialAnimationType type) {
    const ClipMap& map = AnimationTypeToClips();
    const auto found = map.find(type);
    // A listed type whose clip pointer is null gives null too.
    return found == map.end() ? nullptr : found->second;
}

}  // namespace Tamsine

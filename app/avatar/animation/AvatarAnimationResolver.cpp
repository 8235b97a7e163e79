/*
 * Looks up body clips by animation type, turning the authored list into a map on first use and
 * answering later calls from that map.
 */
#include "app/avatar/animation/AvatarAnimationResolver.h"

#include <string>

#include "app/avatar/animation/AvatarAnimationTypeExtension.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {

// The map is built in a local and stored when complete, so a duplicate leaves no half-filled table
// and the next call throws again. Entries added to animationClips after a successful build are not
// seen.
std::shared_ptr<Engine::AnimationClip> AvatarAnimationResolver::GetClip(AvatarAnimationType type) {
    if (!animationTypeClips) {
        std::map<AvatarAnimationType, std::shared_ptr<Engine::AnimationClip>> table;
        for (const AvatarAnimationClip& entry : animationClips) {
            if (!table.emplace(entry.avatarAnimationType, entry.animationClip).second)
                throw Engine::ArgumentException(
                    "An item with the same key has already been added. Key: " +
                        std::string(AvatarAnimationTypeExtension::MemberName(entry.avatarAnimationType)),
                    "animationClips");
        }
        animationTypeClips = std::move(table);
    }
    const auto found = animationTypeClips->find(type);
    return found == animationTypeClips->end() ? nullptr : found->second;
}

}  // namespace Tamsine

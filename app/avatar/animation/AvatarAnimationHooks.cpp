// The avatar's body-animation hooks: the player built on the avatar node and the start of an
// animation with the face that goes with it.

#include <cstdint>
#include <memory>
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/animation/AvatarAnimationType.h"
#include "app/avatar/animation/AvatarFacialAnimationType.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {
namespace {

// The face that goes with a body animation.
AvatarFacialAnimationType CompanionFaceOfAvatar(AvatarAnimationType type) {
    if (type == AvatarAnimationType::IDLE) return AvatarFacialAnimationType::WAIT;
    const auto index = static_cast<std::int32_t>(type);
    const auto first = static_cast<std::int32_t>(AvatarAnimationType::SUCK_BLOOD1);
    const auto last = static_cast<std::int32_t>(AvatarAnimationType::SUCK_BLOOD5);
    if (index >= first && index <= last)
        return static_cast<AvatarFacialAnimationType>(static_cast<std::int32_t>(AvatarFacialAnimationType::SUCK_BLOOD_FACE1) +
                                                      (index - first));
    return AvatarFacialAnimationType::NONE;
}

}  // namespace

void Avatar::SetupAvatarAnimation() {
    Engine::GameObject* node = gameObject();
    if (!node) return;
    if (avatarAnimation_) avatarAnimation_->Dispose();
    avatarAnimation_ = std::make_unique<AvatarAnimation>(
        node, animationClipResolver_, loadClipAsync_, loadObject_,
        [this](const Engine::AnimationEvent& animationEvent) { AnimateFace(animationEvent); });
}

void Avatar::PlayAnimation(AvatarAnimationType animationType, bool isLoop, std::function<void()> onFinish) {
    if (!avatarAnimation_) {
        if (onFinish) onFinish();
        return;
    }
    // The face first: a body animation that ends at once may start the next one, and its face
    // must win over this one's.
    PlayFacialAnimation(CompanionFaceOfAvatar(animationType), true);
    avatarAnimation_->Play(animationType, 0, 0, isLoop, std::move(onFinish), true);
}

}  // namespace Tamsine

// The avatar's body-animation hooks: the player built on the avatar node and the start of an
// animation with the face that goes with it.

#include <memory>
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/animation/AvatarAnimationType.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {

void Avatar::SetupAvatarAnimation() {
    Engine::GameObject* node = gameObject();
    if (!node) return;
    if (avatarAnimation_) avatarAnimation_->Dispose();
    avatarAnimation_ =
        std::make_unique<AvatarAnimation>(node, animationClipResolver_, loadClipAsync_, loadObject_, nullptr);
}

void Avatar::PlayAnimation(AvatarAnimationType animationType, bool isLoop, std::function<void()> onFinish) {
    if (!avatarAnimation_) {
        if (onFinish) onFinish();
        return;
    }
    avatarAnimation_->Play(animationType, 0, 0, isLoop, std::move(onFinish), true);
}

}  // namespace Tamsine

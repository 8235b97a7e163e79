// The avatar's facial animation hooks: the head's facial clip player, the one-shot and looping
// facial requests and the face-event hook of body clips.
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/avatar/animation/AvatarAnimationController.h"
#include "app/avatar/animation/AvatarFacialAnim.h"
#include "app/avatar/animation/FacialAnimation.h"
#include "app/avatar/animation/IFacialAnimation.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

void Avatar::SetupFacialAnimation() {
    DisposeFacialAnimation();
    if (Engine::Transform* head = boneHead_.Get())
        facialAnimation_ = std::make_unique<FacialAnimation>(head, facialAnimationClipResolver_);
}

void Avatar::DisposeFacialAnimation() {
    if (!facialAnimation_) return;
    facialAnimation_->Dispose();
    facialAnimation_.reset();
}

void Avatar::ClearFacialForwarding() {
    if (auto* controller = gameObject()->GetComponent<AvatarAnimationController>())
        controller->SetAvatarFacialAnim(nullptr);
}

void Avatar::PlayFacialAnimation(AvatarFacialAnimationType type, bool loop) {
    if (facialAnimation_) facialAnimation_->Play(type, 0, loop, nullptr);
}

void Avatar::PlayFacialAnimationOneShot(AvatarFacialAnimationType type, std::function<void()> onFinish) {
    // Without a face to play on, the caller must not wait for an end that never comes.
    if (!facialAnimation_) {
        if (onFinish) onFinish();
        return;
    }
    facialAnimation_->Play(type, 0, false, std::move(onFinish));
}

void Avatar::AnimateFace(const Engine::AnimationEvent& animationEvent) {
    if (AvatarFacialAnim* face = GetAvatarFacialAnim()) IFacialAnimation::Invoke(*face, animationEvent.functionName);
}

AvatarFacialAnim* Avatar::GetAvatarFacialAnim() {
    if (!avatarFacialAnimLookedUp_) {
        avatarFacialAnimLookedUp_ = true;
        avatarFacialAnim_ = gameObject()->GetComponentInChildren<AvatarFacialAnim>(true);
    }
    return avatarFacialAnim_.Get();
}

}  // namespace Tamsine

#pragma once

#include <cstdint>

#include "app/avatar/animation/IFacialAnimation.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Animator;
}

namespace Tamsine {

// The face-part expressions of an avatar: each operation sets the integer "FacialExpression" on
// the animators of the worn eyes, eyebrows and mouth (each may be absent, then it is skipped).
// A component of the body template; the avatar's face-event hook calls it. Main thread.
class AvatarFacialAnim final : public Engine::MonoBehaviour, public IFacialAnimation {
public:
    static const int FacialAnim;
    static const int FacialExpression;

    AvatarFacialAnim();
    ~AvatarFacialAnim() override;

    void waitFace() override;
    void rightEye() override;
    void rightHalfEye() override;
    void closeEye() override;
    void smileEye() override;
    void centerEye() override;
    void centerHalfEye() override;
    void surpriseEye() override;
    void leftEye() override;
    void leftHalfEye() override;
    void eyeOneShot() override;
    void eyeTwoShot() override;
    void eye2OneShot() override;
    void eye2TwoShot() override;
    void eyeWinkLeftHalf() override;
    void eyeSmileLeftHalf() override;
    void eyeSmileLeftOpen() override;
    void eyeWinkRightOpen() override;
    void normalEyeBrow() override;
    void troubleEyeBrow() override;
    void upAnimEyeBrow() override;
    void upEyeBrow() override;
    void smileEyeBrow() override;
    void troubleUpEyeBrow() override;
    void angerEyeBrow() override;
    void normalMouth() override;
    void smileCloseMouth() override;
    void closeMouth() override;
    void surpriseMouth() override;
    void smileOpenMouth() override;
    void breathingMouth() override;
    void breathingSpeedMouth() override;

    // "FacialExpression" = value on both eyes, on the eyebrows, on the mouth.
    void OperateEye(std::int32_t value);
    void OperateEyebrow(std::int32_t value);
    void OperateMouth(std::int32_t value);
    // "FacialAnim" = num on its own animator.
    void ChangeAnim(std::int32_t num);

    void SetEyeAnimator(Engine::Animator* leftEye, Engine::Animator* rightEye);
    void SetEyebrowAnimator(Engine::Animator* animator);
    void SetMouthAnimator(Engine::Animator* animator);

    // Switches the present face-part animators off while paused, on otherwise.
    void Pause(bool pause);
    void PauseEye(bool pause);
    void PauseEyebrow(bool pause);
    void PauseMouth(bool pause);

    void PlayCharmSE() {}
    void PlaySE() {}

    // The animator on its own node, looked up on first use and kept.
    Engine::Animator* GetAnimator();

    Engine::Animator* LeftEyeAnimator() const { return leftEyeAnimator.Get(); }
    Engine::Animator* RightEyeAnimator() const { return rightEyeAnimator.Get(); }
    Engine::Animator* EyeBrowAnimator() const { return eyeBrowAnimator.Get(); }
    Engine::Animator* MouthAnimator() const { return mouthAnimator.Get(); }

private:
    void OperateEyes(std::int32_t left, std::int32_t right);

    Engine::ObjectRef<Engine::Animator> leftEyeAnimator;
    Engine::ObjectRef<Engine::Animator> rightEyeAnimator;
    Engine::ObjectRef<Engine::Animator> eyeBrowAnimator;
    Engine::ObjectRef<Engine::Animator> mouthAnimator;
    Engine::ObjectRef<Engine::Animator> animator;
    bool animatorLookedUp_ = false;
};

}  // namespace Tamsine

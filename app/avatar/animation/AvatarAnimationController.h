#pragma once

#include <cstdint>

#include "app/avatar/animation/AnimatorController.h"
#include "app/avatar/animation/IFacialAnimation.h"
#include "engine/core/Object.h"

namespace Tamsine {

class AvatarFacialAnim;

// The body template's receiver of animation events: the sound and end events of its base, and the
// face-part expressions, forwarded to the AvatarFacialAnim it references (none, nothing happens).
// The avatar clears the reference when it initialises.
class AvatarAnimationController final : public ::AnimatorController, public IFacialAnimation {
public:
    AvatarAnimationController();
    ~AvatarAnimationController() override;

    void SetAvatarFacialAnim(AvatarFacialAnim* faceAnim);
    AvatarFacialAnim* FaceAnim() const { return faceAnim.Get(); }

    void ChangeAnim(std::int32_t num);
    void PlayCharmSE() {}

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

private:
    void Forward(IFacialAnimation::Operation operation);

    Engine::ObjectRef<AvatarFacialAnim> faceAnim;
};

}  // namespace Tamsine

/*
 * Connects body-clip animation events to the avatar's face. The constructor registers a handler
 * per face operation; a fired event runs the matching override here, which passes a member pointer
 * to Forward, and Forward calls the same operation on the referenced AvatarFacialAnim. The face
 * reference is the state these calls share, and it is read afresh at each event, so a face can be
 * attached or replaced at any time after construction.
 */
#include "app/avatar/animation/AvatarAnimationController.h"

#include <string>

#include "app/avatar/animation/AvatarFacialAnim.h"
#include "engine/animation/Animator.h"

namespace Tamsine {

// Each handler keeps its own copy of the operation pointer and calls it through this, so the
// virtual call arrives at the override below. The handlers capture this and must not run after the
// controller is gone.
AvatarAnimationController::AvatarAnimationController() {
    // Body clips name the face-part expressions; without a referenced face they land here and
    // do nothing.
    for (const auto& [name, operation] : IFacialAnimation::Operations())
        RegisterAnimationEvent(std::string(name), [this, operation = operation] { (this->*operation)(); });
    // ChangeAnim carries an integer payload, so it is registered through the int variant and apart
    // from the parameterless operations above.
    RegisterAnimationEventInt("ChangeAnim", [this](int num) { ChangeAnim(num); });
    RegisterAnimationEvent("PlayCharmSE", [this] { PlayCharmSE(); });
}

AvatarAnimationController::~AvatarAnimationController() = default;

// Later events go to the new face; an expression already sent to the previous one is not repeated
// here.
void AvatarAnimationController::SetAvatarFacialAnim(AvatarFacialAnim* faceAnim) { this->faceAnim = faceAnim; }

// The number is handed on unchecked; AvatarFacialAnim writes it to its own animator, not to the
// face-part animators.
void AvatarAnimationController::ChangeAnim(std::int32_t num) {
    if (AvatarFacialAnim* face = faceAnim.Get()) face->ChangeAnim(num);
}

// The operation points to a member of IFacialAnimation, so the face is viewed as that base;
// virtual dispatch then selects AvatarFacialAnim's override.
void AvatarAnimationController::Forward(IFacialAnimation::Operation operation) {
    if (AvatarFacialAnim* face = faceAnim.Get()) (static_cast<IFacialAnimation&>(*face).*operation)();
}

// Each override names its own counterpart on the face. For example closeEye() forwards to
// AvatarFacialAnim::closeEye, which sets 3 on both eye animators.
void AvatarAnimationController::waitFace() { Forward(&IFacialAnimation::waitFace); }
void AvatarAnimationController::rightEye() { Forward(&IFacialAnimation::rightEye); }
void AvatarAnimationController::rightHalfEye() { Forward(&IFacialAnimation::rightHalfEye); }
void AvatarAnimationController::closeEye() { Forward(&IFacialAnimation::closeEye); }
void AvatarAnimationController::smileEye() { Forward(&IFacialAnimation::smileEye); }
void AvatarAnimationController::centerEye() { Forward(&IFacialAnimation::centerEye); }
void AvatarAnimationController::centerHalfEye() { Forward(&IFacialAnimation::centerHalfEye); }
void AvatarAnimationController::surpriseEye() { Forward(&IFacialAnimation::surpriseEye); }
void AvatarAnimationController::leftEye() { Forward(&IFacialAnimation::leftEye); }
void AvatarAnimationController::leftHalfEye() { Forward(&IFacialAnimation::leftHalfEye); }
void AvatarAnimationController::eyeOneShot() { Forward(&IFacialAnimation::eyeOneShot); }
void AvatarAnimationController::eyeTwoShot() { Forward(&IFacialAnimation::eyeTwoShot); }
void AvatarAnimationController::eye2OneShot() { Forward(&IFacialAnimation::eye2OneShot); }
void AvatarAnimationController::eye2TwoShot() { Forward(&IFacialAnimation::eye2TwoShot); }
void AvatarAnimationController::eyeWinkLeftHalf() { Forward(&IFacialAnimation::eyeWinkLeftHalf); }
void AvatarAnimationController::eyeSmileLeftHalf() { Forward(&IFacialAnimation::eyeSmileLeftHalf); }
void AvatarAnimationController::eyeSmileLeftOpen() { Forward(&IFacialAnimation::eyeSmileLeftOpen); }
void AvatarAnimationController::eyeWinkRightOpen() { Forward(&IFacialAnimation::eyeWinkRightOpen); }
void AvatarAnimationController::normalEyeBrow() { Forward(&IFacialAnimation::normalEyeBrow); }
void AvatarAnimationController::troubleEyeBrow() { Forward(&IFacialAnimation::troubleEyeBrow); }
void AvatarAnimationController::upAnimEyeBrow() { Forward(&IFacialAnimation::upAnimEyeBrow); }
void AvatarAnimationController::upEyeBrow() { Forward(&IFacialAnimation::upEyeBrow); }
void AvatarAnimationController::smileEyeBrow() { Forward(&IFacialAnimation::smileEyeBrow); }
void AvatarAnimationController::troubleUpEyeBrow() { Forward(&IFacialAnimation::troubleUpEyeBrow); }
void AvatarAnimationController::angerEyeBrow() { Forward(&IFacialAnimation::angerEyeBrow); }
void AvatarAnimationController::normalMouth() { Forward(&IFacialAnimation::normalMouth); }
void AvatarAnimationController::smileCloseMouth() { Forward(&IFacialAnimation::smileCloseMouth); }
void AvatarAnimationController::closeMouth() { Forward(&IFacialAnimation::closeMouth); }
void AvatarAnimationController::surpriseMouth() { Forward(&IFacialAnimation::surpriseMouth); }
void AvatarAnimationController::smileOpenMouth() { Forward(&IFacialAnimation::smileOpenMouth); }
void AvatarAnimationController::breathingMouth() { Forward(&IFacialAnimation::breathingMouth); }
void AvatarAnimationController::breathingSpeedMouth() { Forward(&IFacialAnimation::breathingSpeedMouth); }

}  // namespace Tamsine

/*
 * Turns named facial expressions into integer parameters on animators. The expression methods go
 * through OperateEyes, OperateEyebrow or OperateMouth, which set FacialExpression on separate
 * animators for the left eye, right eye, eyebrows and mouth. ChangeAnim takes another path and
 * sets FacialAnim on the animator of this component's own object. The part animators must be
 * assigned through the setters before an expression can reach them.
 */
#include "app/avatar/animation/AvatarFacialAnim.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {

// Parameter ids are hashed once here and reused, which avoids hashing the names at each expression
// change. The strings must match the parameter names in the animator controllers.
const int AvatarFacialAnim::FacialAnim = Engine::Animator::StringToHash("FacialAnim");
const int AvatarFacialAnim::FacialExpression = Engine::Animator::StringToHash("FacialExpression");

namespace {

// A part without an animator is skipped, so a face with only some parts assigned still shows the
// rest.
void SetExpressionOfFacialAnim(const Engine::ObjectRef<Engine::Animator>& animator, std::int32_t value) {
    if (Engine::Animator* present = animator.Get()) present->SetInteger(AvatarFacialAnim::FacialExpression, value);
}

// Pausing disables the animator, hence the inverted flag.
void SetRunningOfFacialAnim(const Engine::ObjectRef<Engine::Animator>& animator, bool pause) {
    if (Engine::Animator* present = animator.Get()) present->SetEnabled(!pause);
}

}  // namespace

AvatarFacialAnim::AvatarFacialAnim() = default;
AvatarFacialAnim::~AvatarFacialAnim() = default;

// Resets all the parts together. The eyes rest at 0, while eyebrows and mouth rest at 1, the
// values normalEyeBrow and normalMouth use.
void AvatarFacialAnim::waitFace() {
    OperateEye(0);
    OperateEyebrow(1);
    OperateMouth(1);
}
void AvatarFacialAnim::rightEye() { OperateEye(1); }
void AvatarFacialAnim::rightHalfEye() { OperateEye(2); }
void AvatarFacialAnim::closeEye() { OperateEye(3); }
void AvatarFacialAnim::smileEye() { OperateEye(4); }
void AvatarFacialAnim::centerEye() { OperateEye(5); }
void AvatarFacialAnim::centerHalfEye() { OperateEye(6); }
void AvatarFacialAnim::surpriseEye() { OperateEye(7); }
void AvatarFacialAnim::leftEye() { OperateEye(8); }
void AvatarFacialAnim::leftHalfEye() { OperateEye(9); }
void AvatarFacialAnim::eyeOneShot() { OperateEye(10); }
void AvatarFacialAnim::eyeTwoShot() { OperateEye(11); }
void AvatarFacialAnim::eye2OneShot() { OperateEye(12); }
void AvatarFacialAnim::eye2TwoShot() { OperateEye(13); }
// The eyes differ here, left value first: 2 is what rightHalfEye sets and 3 what closeEye sets, so
// the right eye closes while the left stays half open.
void AvatarFacialAnim::eyeWinkLeftHalf() { OperateEyes(2, 3); }
void AvatarFacialAnim::eyeSmileLeftHalf() { OperateEyes(9, 4); }
void AvatarFacialAnim::eyeSmileLeftOpen() { OperateEyes(1, 4); }
void AvatarFacialAnim::eyeWinkRightOpen() { OperateEyes(4, 1); }
void AvatarFacialAnim::normalEyeBrow() { OperateEyebrow(1); }
void AvatarFacialAnim::troubleEyeBrow() { OperateEyebrow(2); }
// Eyebrow values do not follow the order of the methods: this one is 5, upEyeBrow 4 and
// smileEyeBrow 3. The numbers must agree with the animator controller.
void AvatarFacialAnim::upAnimEyeBrow() { OperateEyebrow(5); }
void AvatarFacialAnim::upEyeBrow() { OperateEyebrow(4); }
void AvatarFacialAnim::smileEyeBrow() { OperateEyebrow(3); }
void AvatarFacialAnim::troubleUpEyeBrow() { OperateEyebrow(6); }
void AvatarFacialAnim::angerEyeBrow() { OperateEyebrow(7); }
void AvatarFacialAnim::normalMouth() { OperateMouth(1); }
void AvatarFacialAnim::smileCloseMouth() { OperateMouth(2); }
void AvatarFacialAnim::closeMouth() { OperateMouth(3); }
void AvatarFacialAnim::surpriseMouth() { OperateMouth(4); }
void AvatarFacialAnim::smileOpenMouth() { OperateMouth(5); }
void AvatarFacialAnim::breathingMouth() { OperateMouth(6); }
void AvatarFacialAnim::breathingSpeedMouth() { OperateMouth(7); }

void AvatarFacialAnim::OperateEye(std::int32_t value) { OperateEyes(value, value); }

void AvatarFacialAnim::OperateEyes(std::int32_t left, std::int32_t right) {
    SetExpressionOfFacialAnim(leftEyeAnimator, left);
    SetExpressionOfFacialAnim(rightEyeAnimator, right);
}

void AvatarFacialAnim::OperateEyebrow(std::int32_t value) { SetExpressionOfFacialAnim(eyeBrowAnimator, value); }
void AvatarFacialAnim::OperateMouth(std::int32_t value) { SetExpressionOfFacialAnim(mouthAnimator, value); }

void AvatarFacialAnim::ChangeAnim(std::int32_t num) {
    if (Engine::Animator* own = GetAnimator()) own->SetInteger(FacialAnim, num);
}

// Assigning animators sends them no expression; a new one gets its value with the next expression
// call.
void AvatarFacialAnim::SetEyeAnimator(Engine::Animator* leftEye, Engine::Animator* rightEye) {
    leftEyeAnimator = leftEye;
    rightEyeAnimator = rightEye;
}
void AvatarFacialAnim::SetEyebrowAnimator(Engine::Animator* animator) { eyeBrowAnimator = animator; }
void AvatarFacialAnim::SetMouthAnimator(Engine::Animator* animator) { mouthAnimator = animator; }

// Covers the part animators; the component's own animator, driven by ChangeAnim, keeps running.
void AvatarFacialAnim::Pause(bool pause) {
    PauseEye(pause);
    PauseEyebrow(pause);
    PauseMouth(pause);
}
void AvatarFacialAnim::PauseEye(bool pause) {
    SetRunningOfFacialAnim(leftEyeAnimator, pause);
    SetRunningOfFacialAnim(rightEyeAnimator, pause);
}
void AvatarFacialAnim::PauseEyebrow(bool pause) { SetRunningOfFacialAnim(eyeBrowAnimator, pause); }
void AvatarFacialAnim::PauseMouth(bool pause) { SetRunningOfFacialAnim(mouthAnimator, pause); }

// Searches once, on first use, and remembers a miss as well, so an Animator added to the object
// after that is not found. The component must already be on a game object at the first call.
Engine::Animator* AvatarFacialAnim::GetAnimator() {
    if (!animatorLookedUp_) {
        animatorLookedUp_ = true;
        animator = gameObject()->GetComponent<Engine::Animator>();
    }
    return animator.Get();
}

}  // namespace Tamsine

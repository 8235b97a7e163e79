/*
 * Checks that facial-expression operations, named by string, set the right integers on the four
 * face-part animators. The table pairs each operation with the values expected on left eye, right
 * eye, eyebrows and mouth, and its rows run twice: invoked on the face directly, and delivered as
 * an animation event through the body's receiver. Further tests cover missing or destroyed parts,
 * pausing, and a receiver that has no face. The last group tests the global AnimatorController:
 * sounds, the end-of-animation listeners and parameter forwarding. Each test sets up a clock
 * before it makes scene objects.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/avatar/animation/AnimatorController.h"
#include "app/avatar/animation/AvatarAnimationController.h"
#include "app/avatar/animation/AvatarFacialAnim.h"
#include "app/avatar/animation/IFacialAnimation.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"

namespace AvatarFacialAnimTesting {

using Engine::GameObject;
using Tamsine::AvatarFacialAnim;
using Tamsine::IFacialAnimation;

// Lies outside the 0 to 13 that the table expects, so a part left alone can be told from one that
// was set to 0, as waitFace does with the eyes.
constexpr int Untouched = 99;

// A face-part animator: a controller with the integer "FacialExpression", set to Untouched.
Engine::Animator* PartAnimator(GameObject* parent, const char* name) {
    GameObject* node = GameObject::Create(name, parent->transform());
    auto* animator = node->AddComponent<Engine::Animator>();
    auto controller = Engine::AnimatorController::Create(name);
    controller->AddParameter("FacialExpression", Engine::AnimatorControllerParameterType::Int);
    controller->AddLayer("Base Layer").stateMachine().AddState("Idle");
    animator->SetRuntimeAnimatorController(controller);
    // Written after the controller is assigned, because the controller is what declares the
    // parameter.
    animator->SetInteger("FacialExpression", Untouched);
    return animator;
}

// Members are initialised in declaration order, so the clock exists before the root, and the root
// before the components and child nodes made from it. Reordering them would use root before it is
// set.
struct Face {
    Engine::TestClock clock;
    GameObject* root = GameObject::Create("Avatar");
    AvatarFacialAnim* face = root->AddComponent<AvatarFacialAnim>();
    Engine::Animator* leftEye = PartAnimator(root, "eyeL");
    Engine::Animator* rightEye = PartAnimator(root, "eyeR");
    Engine::Animator* eyebrow = PartAnimator(root, "eyebrow");
    Engine::Animator* mouth = PartAnimator(root, "mouth");

    Face() {
        face->SetEyeAnimator(leftEye, rightEye);
        face->SetEyebrowAnimator(eyebrow);
        face->SetMouthAnimator(mouth);
    }
    // The destructor body runs before the members are destroyed, so the clock is still there while
    // the objects go.
    ~Face() { Engine::Object::DestroyImmediate(root); }

    // The order must match ExpressionRow::expected, since the two arrays are compared whole.
    std::array<int, 4> Values() const {
        return {leftEye->GetInteger("FacialExpression"), rightEye->GetInteger("FacialExpression"),
                eyebrow->GetInteger("FacialExpression"), mouth->GetInteger("FacialExpression")};
    }
};

struct ExpressionRow {
    const char* operation;
    std::array<int, 4> expected;  // left eye, right eye, eyebrows, mouth
};

constexpr int U = Untouched;
// U in a column asserts that the operation leaves that part alone. For example, eyeSmileLeftOpen
// must give {1, 4, 99, 99}: left eye 1, right eye 4, eyebrows and mouth as they were. The row
// order matters too, as the names test compares it with Operations() index by index.
constexpr ExpressionRow ExpressionTable[] = {
    {"waitFace", {0, 0, 1, 1}},
    {"rightEye", {1, 1, U, U}},
    {"rightHalfEye", {2, 2, U, U}},
    {"closeEye", {3, 3, U, U}},
    {"smileEye", {4, 4, U, U}},
    {"centerEye", {5, 5, U, U}},
    {"centerHalfEye", {6, 6, U, U}},
    {"surpriseEye", {7, 7, U, U}},
    {"leftEye", {8, 8, U, U}},
    {"leftHalfEye", {9, 9, U, U}},
    {"eyeOneShot", {10, 10, U, U}},
    {"eyeTwoShot", {11, 11, U, U}},
    {"eye2OneShot", {12, 12, U, U}},
    {"eye2TwoShot", {13, 13, U, U}},
    {"eyeWinkLeftHalf", {2, 3, U, U}},
    {"eyeSmileLeftHalf", {9, 4, U, U}},
    {"eyeSmileLeftOpen", {1, 4, U, U}},
    {"eyeWinkRightOpen", {4, 1, U, U}},
    {"normalEyeBrow", {U, U, 1, U}},
    {"troubleEyeBrow", {U, U, 2, U}},
    {"upAnimEyeBrow", {U, U, 5, U}},
    {"upEyeBrow", {U, U, 4, U}},
    {"smileEyeBrow", {U, U, 3, U}},
    {"troubleUpEyeBrow", {U, U, 6, U}},
    {"angerEyeBrow", {U, U, 7, U}},
    {"normalMouth", {U, U, U, 1}},
    {"smileCloseMouth", {U, U, U, 2}},
    {"closeMouth", {U, U, U, 3}},
    {"surpriseMouth", {U, U, U, 4}},
    {"smileOpenMouth", {U, U, U, 5}},
    {"breathingMouth", {U, U, U, 6}},
    {"breathingSpeedMouth", {U, U, U, 7}},
};

class FacialExpressionTest : public testing::TestWithParam<ExpressionRow> {};

TEST_P(FacialExpressionTest, SetsTheTableValuesOnTheFaceParts) {
    const ExpressionRow row = GetParam();
    Face face;
    // Stops the test if the name is not accepted, as the values would then say nothing about the
    // operation.
    ASSERT_TRUE(IFacialAnimation::Invoke(*face.face, row.operation));
    EXPECT_EQ(face.Values(), row.expected);
}

// Through the body's event receiver when it references the face, as a clip's event reaches it.
TEST_P(FacialExpressionTest, ReachesTheFaceThroughTheEventReceiver) {
    const ExpressionRow row = GetParam();
    Face face;
    auto* controller = face.root->AddComponent<Tamsine::AvatarAnimationController>();
    // Without this link the event would still be delivered but the four values would stay at 99.
    controller->SetAvatarFacialAnim(face.face);
    ASSERT_TRUE(Engine::AnimationEventTarget::Deliver(*face.root, Engine::AnimationEvent(0, row.operation)));
    EXPECT_EQ(face.Values(), row.expected);
}

// The operation becomes the suffix of the test name, so each must be unique and made of letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, FacialExpressionTest, testing::ValuesIn(ExpressionTable),
                         [](const testing::TestParamInfo<ExpressionRow>& info) { return info.param.operation; });

TEST(FacialExpressionNamesTest, TheTableNamesEveryOperationOnceInInterfaceOrder) {
    const auto& operations = IFacialAnimation::Operations();
    // An assertion that ends the test, because the loop below indexes the table up to
    // operations.size() and would run past its end if the table were shorter.
    ASSERT_EQ(std::size(ExpressionTable), operations.size());
    for (std::size_t i = 0; i < operations.size(); ++i) EXPECT_EQ(operations[i].first, ExpressionTable[i].operation);
    EXPECT_EQ(IFacialAnimation::FindOperation("smileeye"), nullptr) << "names are exact";
    EXPECT_EQ(IFacialAnimation::FindOperation("AddObject"), nullptr);
    EXPECT_EQ(IFacialAnimation::FindOperation(""), nullptr);
}

TEST(AvatarFacialAnimTest, MissingPartAnimatorsAreSkipped) {
    Engine::TestClock clock;
    GameObject* root = GameObject::Create("Avatar");
    auto* face = root->AddComponent<AvatarFacialAnim>();
    // Nothing set at all.
    for (const auto& [name, operation] : IFacialAnimation::Operations()) EXPECT_NO_THROW((face->*operation)()) << name;
    // Pausing must also cope with no part set.
    face->Pause(true);

    Engine::Animator* left = PartAnimator(root, "eyeL");
    Engine::Animator* mouth = PartAnimator(root, "mouth");
    // Leaves the right eye null and the eyebrows never set, so the calls below meet both kinds of
    // missing part.
    face->SetEyeAnimator(left, nullptr);
    face->SetMouthAnimator(mouth);
    // Its row is {4, 1}: the left eye takes 4 and the 1 for the absent right eye is dropped.
    face->eyeWinkRightOpen();
    EXPECT_EQ(left->GetInteger("FacialExpression"), 4);
    face->waitFace();
    EXPECT_EQ(left->GetInteger("FacialExpression"), 0);
    EXPECT_EQ(mouth->GetInteger("FacialExpression"), 1);

    // A part destroyed after it was set counts as missing.
    Engine::Object::DestroyImmediate(left->gameObject());
    // The local pointer left dangles from here on, so the result is checked through the face's
    // getter, which must give null.
    EXPECT_NO_THROW(face->smileEye());
    EXPECT_EQ(face->LeftEyeAnimator(), nullptr);
    Engine::Object::DestroyImmediate(root);
}

TEST(AvatarFacialAnimTest, PauseSwitchesThePartAnimators) {
    Face face;
    face.face->Pause(true);
    for (Engine::Animator* part : {face.leftEye, face.rightEye, face.eyebrow, face.mouth})
        EXPECT_FALSE(part->enabled());
    // Lifts the pause for the mouth alone; the eyebrows stay disabled from Pause(true).
    face.face->PauseMouth(false);
    EXPECT_TRUE(face.mouth->enabled());
    EXPECT_FALSE(face.eyebrow->enabled());
    face.face->Pause(false);
    for (Engine::Animator* part : {face.leftEye, face.rightEye, face.eyebrow, face.mouth}) EXPECT_TRUE(part->enabled());

    // Its own animator is the one on its node, looked up once.
    EXPECT_EQ(face.face->GetAnimator(), nullptr);
    // With no animator on the root this must do nothing quietly. The part animators sit on child
    // nodes and do not count as the face's own.
    face.face->ChangeAnim(3);
    auto* own = face.root->AddComponent<Engine::Animator>();
    EXPECT_EQ(face.face->GetAnimator(), nullptr) << "kept from the first look";
    (void)own;
}

TEST(AvatarFacialAnimTest, ChangeAnimSetsItsOwnAnimator) {
    Face other;
    // Added before the first call that needs it, since a lookup that finds nothing is remembered.
    auto* animator = other.root->AddComponent<Engine::Animator>();
    auto controller = Engine::AnimatorController::Create("own");
    controller->AddParameter("FacialAnim", Engine::AnimatorControllerParameterType::Int);
    controller->AddLayer("Base Layer").stateMachine().AddState("Idle");
    animator->SetRuntimeAnimatorController(controller);
    other.face->ChangeAnim(3);
    EXPECT_EQ(animator->GetInteger("FacialAnim"), 3);
}

TEST(AvatarAnimationControllerTest, ForwardsNothingWithoutAFaceAndEverythingWithOne) {
    Face face;
    auto* controller = face.root->AddComponent<Tamsine::AvatarAnimationController>();
    EXPECT_EQ(controller->FaceAnim(), nullptr);
    // Delivery succeeds because the receiver has a method of that name, which does not mean that a
    // face was changed.
    EXPECT_TRUE(Engine::AnimationEventTarget::Deliver(*face.root, Engine::AnimationEvent(0, "smileEye")));
    EXPECT_EQ(face.Values(), (std::array<int, 4>{U, U, U, U}));
    controller->smileEye();
    EXPECT_EQ(face.Values(), (std::array<int, 4>{U, U, U, U}));

    controller->SetAvatarFacialAnim(face.face);
    controller->eyeSmileLeftOpen();
    EXPECT_EQ(face.Values(), (std::array<int, 4>{1, 4, U, U}));
    // The face destroyed: forwarding does nothing again.
    Engine::Object::DestroyImmediate(face.face);
    // A forwarded waitFace would give {0, 0, 1, 1}, so the unchanged {1, 4, 99, 99} shows that
    // nothing went through.
    EXPECT_NO_THROW(controller->waitFace());
    EXPECT_EQ(face.Values(), (std::array<int, 4>{1, 4, U, U}));
}

TEST(AnimatorControllerTest, SoundsWithoutAPlayerOrOfUnknownKindsDoNothing) {
    Engine::TestClock clock;
    GameObject* node = GameObject::Create("Avatar");
    // The leading colons pick the global component; Engine::AnimatorController is a different
    // type, the state machine asset given to animators.
    auto* controller = node->AddComponent<::AnimatorController>();
    EXPECT_NO_THROW(controller->PlaySE(Tamsine::Audio::SeType::None));
    EXPECT_NO_THROW(controller->PlayJINGLE(Tamsine::Audio::JingleType::None));
    EXPECT_NO_THROW(controller->PlaySE(static_cast<Tamsine::Audio::SeType>(7)));
    Engine::AnimationEvent sound(0, "PlaySE");
    // The event carries the sound kind as its integer parameter. It is delivered even though there
    // is no player for it.
    sound.intParameter = 12;
    EXPECT_TRUE(Engine::AnimationEventTarget::Deliver(*node, sound));
    Engine::Object::DestroyImmediate(node);
}

TEST(AnimatorControllerTest, AnimationEndedCallsEveryListenerUntilDestroyed) {
    Engine::TestClock clock;
    GameObject* node = GameObject::Create("Avatar");
    auto* controller = node->AddComponent<::AnimatorController>();
    int first = 0;
    int second = 0;
    controller->OnAnimationEnded().AddListener([&] { ++first; });
    controller->OnAnimationEnded().AddListener([&] { ++second; });
    EXPECT_TRUE(Engine::AnimationEventTarget::Deliver(*node, Engine::AnimationEvent(0, "AnimationEnded")));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Held, so that it can be asked after its destruction.
    const auto held = Engine::ObjectRef<::AnimatorController>(controller).Lock();
    // Unlike DestroyImmediate, this takes effect when the clock next advances, hence the step
    // before the check.
    Engine::Object::Destroy(node);
    clock.Advance();
    EXPECT_EQ(held->OnAnimationEnded().listenerCount(), 0u);
}

TEST(AnimatorControllerTest, ParametersGoToItsAnimator) {
    Engine::TestClock clock;
    GameObject* node = GameObject::Create("Avatar");
    auto* controller = node->AddComponent<::AnimatorController>();
    EXPECT_NO_THROW(controller->SetTrigger("Go")) << "without an animator";
    auto* animator = node->AddComponent<Engine::Animator>();
    auto machine = Engine::AnimatorController::Create("params");
    machine->AddParameter("Go", Engine::AnimatorControllerParameterType::Trigger);
    machine->AddParameter("Count", Engine::AnimatorControllerParameterType::Int);
    machine->AddParameter("On", Engine::AnimatorControllerParameterType::Bool);
    machine->AddLayer("Base Layer").stateMachine().AddState("Idle");
    animator->SetRuntimeAnimatorController(machine);
    controller->SetAnim(animator);
    controller->SetTrigger("Go");
    controller->SetInteger("Count", 5);
    controller->SetBool("On", true);
    // A trigger reads as a bool. It is still set here because no transition uses it and the clock
    // has not moved.
    EXPECT_TRUE(animator->GetBool("Go"));
    EXPECT_EQ(animator->GetInteger("Count"), 5);
    EXPECT_TRUE(animator->GetBool("On"));
    Engine::Object::DestroyImmediate(node);
}

}  // namespace AvatarFacialAnimTesting

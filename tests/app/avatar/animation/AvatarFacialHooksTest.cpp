/*
 * Tests the facial clips and the player that runs them on an avatar's head, mostly on a body made
 * by AvatarCreator. Blinks are seen as the y scale of the b_eye bone: 1 when open, BlinkScale when
 * shut. Tests step a clock at 60 frames a second and compare that scale, or count callbacks, at
 * chosen times. Others check the clip table, destruction of the avatar during playback,
 * expressions called by event name, and how requests behave before a player exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/animation/AvatarAnimationController.h"
#include "app/avatar/animation/AvatarFacialAnim.h"
#include "app/avatar/animation/AvatarFacialAnimationResolver.h"
#include "app/avatar/animation/AvatarFacialAnimations.h"
#include "app/avatar/animation/FacialAnimation.h"
#include "app/avatar/animation/FacialStateMachine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace AvatarFacialHooksTesting {

using Engine::GameObject;
using Tamsine::Avatar;
using Tamsine::AvatarCreator;
using Tamsine::AvatarFacialAnimations;
using Type = Tamsine::AvatarFacialAnimationType;

// A bare body made by the creator, as every avatar on screen is.
struct Body {
    // Declared first so that it exists while the constructor creates the avatar and outlives the
    // avatar's destruction.
    Engine::TestClock clock;
    Avatar* avatar = nullptr;

    Body() {
        // The creator's state is static, so it is reset to keep one test from affecting the next.
        AvatarCreator::ResetForTest();
        AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        auto create = AvatarCreator::CreateAsync(nullptr, true, false);
        // Read without advancing the clock, so creation has to finish within the call.
        avatar = create.Result();
    }
    ~Body() {
        // Tests that destroy the avatar themselves must set the pointer to null, or it would be
        // destroyed a second time here.
        if (avatar) Engine::Object::DestroyImmediate(avatar->RootObject());
    }
    Engine::Transform* Eye() const { return Avatar::FindChildNode(avatar->BoneRoot(), "b_eye"); }
    float EyeY() const { return Eye()->localScale().y; }
};

// A face-part animator with the integer "FacialExpression".
Engine::Animator* PartAnimator(GameObject* node) {
    auto* animator = node->AddComponent<Engine::Animator>();
    auto controller = Engine::AnimatorController::Create("part");
    controller->AddParameter("FacialExpression", Engine::AnimatorControllerParameterType::Int);
    controller->AddLayer("Base Layer").stateMachine().AddState("Idle");
    animator->SetRuntimeAnimatorController(controller);
    return animator;
}

TEST(AvatarFacialContentTest, TheClipTableHasWaitNoneAndTheFirstTwentyTypes) {
    Engine::TestClock clock;
    // Comes before Load, which looks the resolver up by its key.
    AvatarFacialAnimations::Register();
    auto resolver = Engine::BuiltInObjects::Load<Tamsine::AvatarFacialAnimationResolver>(
        AvatarCreator::AVATAR_FACIAL_ANIMATION_RESOLVER);
    ASSERT_NE(resolver, nullptr);
    for (const auto& member : Engine::Enums::Members<Type>()) {
        const auto number = static_cast<int>(member.value);
        auto clip = resolver->GetClip(member.value);
        SCOPED_TRACE(std::string(member.name));
        // Types numbered 21 and above have no clip, and the lookup answers null instead of
        // throwing.
        if (number >= 21) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        // Asserted before curves()[0] is read, since an empty list has no first element.
        ASSERT_EQ(clip->curves().size(), 1u);
        const auto& curve = clip->curves()[0];
        EXPECT_EQ(curve.binding.path, "b_eye");
        EXPECT_EQ(curve.binding.propertyName, "m_LocalScale.y");
        if (member.value == Type::WAIT) {
            EXPECT_EQ(clip->name(), "Facial_9_Wait");
            EXPECT_FLOAT_EQ(clip->length(), 2);
            EXPECT_TRUE(clip->isLooping());
            // The wait blink is short: open at 1.6 s, shut at 1.7 s and open again at 1.8 s of a 2
            // s loop.
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(1.6f), 1);
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(1.7f), AvatarFacialAnimations::BlinkScale);
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(1.8f), 1);
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(1.0f), 1);
        } else if (member.value == Type::NONE) {
            EXPECT_EQ(clip->name(), "Facial_0_None");
            EXPECT_FLOAT_EQ(clip->length(), 1);
            // Sampled at 0.5 s, the moment when the one-shot clips below are shut, to show that
            // this one does not blink.
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(0.5f), 1);
        } else {
            EXPECT_FLOAT_EQ(clip->length(), 1);
            EXPECT_FALSE(clip->isLooping());
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(0.5f), AvatarFacialAnimations::BlinkScale);
            EXPECT_FLOAT_EQ(curve.curve.Evaluate(0.2f), 1);
        }
    }
}

TEST(AvatarFacialContentTest, ATypeListedTwiceCannotBeLookedUp) {
    Engine::TestClock clock;
    auto resolver = std::make_shared<Tamsine::AvatarFacialAnimationResolver>();
    resolver->animationClips = {{Type::SMILE, Engine::AnimationClip::Create("a")},
                                {Type::SMILE, Engine::AnimationClip::Create("b")}};
    // Filling the list with a repeated type is accepted; the error comes with the lookup.
    EXPECT_THROW(resolver->GetClip(Type::SMILE), Engine::ArgumentException);

    auto single = std::make_shared<Tamsine::AvatarFacialAnimationResolver>();
    auto clip = Engine::AnimationClip::Create("a");
    single->animationClips = {{Type::SMILE, clip}};
    EXPECT_EQ(single->GetClip(Type::SMILE), clip);
    // A type that is not listed gives null, unlike a repeated one, which throws.
    EXPECT_EQ(single->GetClip(Type::UMM), nullptr);
    // Compares addresses: both calls must return the same map object.
    EXPECT_EQ(&single->AnimationTypeToClips(), &single->AnimationTypeToClips()) << "built once";
}

TEST(AvatarFacialHooksTest, TheBodyCarriesTheFaceAndTheAvatarBuildsItsPlayer) {
    Body body;
    ASSERT_NE(body.avatar, nullptr);
    GameObject* node = body.avatar->RootObject();
    auto* face = node->GetComponent<Tamsine::AvatarFacialAnim>();
    auto* controller = node->GetComponent<Tamsine::AvatarAnimationController>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(controller, nullptr);
    // Both components sit on the same node, yet the creator leaves them unlinked, so body events
    // do not reach the face until SetAvatarFacialAnim is called.
    EXPECT_EQ(controller->FaceAnim(), nullptr);
    EXPECT_EQ(controller->Anim(), node->GetComponent<Engine::Animator>());
    EXPECT_EQ(body.avatar->GetAvatarFacialAnim(), face);

    Tamsine::FacialAnimation* facial = body.avatar->GetFacialAnimation();
    ASSERT_NE(facial, nullptr);
    // Facial clips run on the head bone's own animator, apart from the root animator that the
    // event receiver uses.
    auto* head = body.avatar->BoneHead()->gameObject()->GetComponent<Engine::Animator>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(facial->RootAnimator(), head);
    EXPECT_NE(facial->StateBehaviour(), nullptr);
    ASSERT_EQ(head->runtimeAnimatorController(), facial->RootAnimOverride());
    // The head runs an override controller; the states belong to the controller beneath it, and
    // their motions are the clips that it was built with.
    const Engine::AnimatorController* machines = facial->RootAnimOverride()->stateMachines();
    ASSERT_NE(machines, nullptr);
    const auto& states = machines->layers()[0]->stateMachine().states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]->name(), "VariableAction1");
    EXPECT_EQ(states[0]->motion()->name(), "Facial_0_None");
    EXPECT_EQ(states[1]->name(), "VariableAction2");
    EXPECT_EQ(states[1]->motion()->name(), "Facial_9_Wait");
}

TEST(AvatarFacialHooksTest, WaitBlinksAtItsTimeAndLoops) {
    Body body;
    body.avatar->PlayFacialAnimation(Type::WAIT, true);
    body.clock.AdvanceFrames(60);  // 1 s in
    EXPECT_NEAR(body.EyeY(), 1, 1e-3f);
    // 60 + 42 = 102 frames, which is 1.7 s at 60 frames a second, the shut point of the wait clip.
    body.clock.AdvanceFrames(42);  // 1.7 s
    EXPECT_NEAR(body.EyeY(), AvatarFacialAnimations::BlinkScale, 0.02f);
    body.clock.AdvanceFrames(9);  // 1.85 s
    EXPECT_NEAR(body.EyeY(), 1, 1e-3f);
    // The next pass starts about 2 s in, from the other state, and blinks again 1.7 s later.
    body.clock.AdvanceFrames(111);
    EXPECT_EQ(body.avatar->GetFacialAnimation()->NextStateNo(), 1);
    EXPECT_LT(body.EyeY(), 0.5f);
}

TEST(AvatarFacialHooksTest, OneShotsCallBackAtTheirEndOrAtOnceWithoutAClip) {
    Body body;
    int smiled = 0;
    body.avatar->PlayFacialAnimationOneShot(Type::SMILE, [&] { ++smiled; });
    body.clock.AdvanceFrames(30);
    EXPECT_NEAR(body.EyeY(), AvatarFacialAnimations::BlinkScale, 0.02f) << "the blink at 0.5 s";
    // 54 frames make 0.9 s, still inside the 1 s clip, so the callback must not have run. The next
    // 12 bring it to 1.1 s, past the end.
    body.clock.AdvanceFrames(24);
    EXPECT_EQ(smiled, 0);
    body.clock.AdvanceFrames(12);
    EXPECT_EQ(smiled, 1);

    int bitten = 0;
    // This type has no clip, so the callback runs inside the call, before any frame passes.
    body.avatar->PlayFacialAnimationOneShot(Type::SUCK_BLOOD_FACE5, [&] { ++bitten; });
    EXPECT_EQ(bitten, 1);
    // A looping request plays without any callback.
    body.avatar->PlayFacialAnimation(Type::NONE, true);
    EXPECT_EQ(body.avatar->GetFacialAnimation()->LastPlayType(), Type::NONE);
}

TEST(AvatarFacialHooksTest, TheAvatarMayBeDestroyedInsideAFacialCallback) {
    Body body;
    body.avatar->PlayFacialAnimationOneShot(Type::SMILE, [&] {
        Engine::Object::DestroyImmediate(body.avatar->RootObject());
        // Keeps ~Body from destroying the avatar again.
        body.avatar = nullptr;
    });
    // Runs half a second beyond the 1 s clip, so frames also pass after the avatar has gone.
    body.clock.AdvanceSeconds(1.5);
    EXPECT_EQ(body.avatar, nullptr);

    Body other;
    // With no clip the callback runs during this call, so the avatar is destroyed while its own
    // method is still on the stack.
    other.avatar->PlayFacialAnimationOneShot(Type::SUCK_BLOOD_FACE1, [&] {
        Engine::Object::DestroyImmediate(other.avatar->RootObject());
        other.avatar = nullptr;
    });
    EXPECT_EQ(other.avatar, nullptr);
    other.clock.AdvanceFrames(3);
}

TEST(AvatarFacialHooksTest, ALoopingFaceEndsWithTheAvatar) {
    Body body;
    body.avatar->PlayFacialAnimation(Type::WAIT, true);
    body.clock.AdvanceSeconds(1);
    // Deferred destruction in the middle of the 2 s loop. The 3 s that follow cover the time when
    // the next pass would have started; the test passes if nothing fails there.
    Engine::Object::Destroy(body.avatar->RootObject());
    body.avatar = nullptr;
    body.clock.AdvanceSeconds(3);
}

TEST(AvatarFacialHooksTest, TheFaceEventHookCallsTheNamedExpressionOnly) {
    Body body;
    auto* face = body.avatar->GetAvatarFacialAnim();
    ASSERT_NE(face, nullptr);
    // The part nodes are children of the avatar, so the test does not destroy them itself.
    Engine::Animator* left = PartAnimator(GameObject::Create("eyeL", body.avatar->transform()));
    Engine::Animator* right = PartAnimator(GameObject::Create("eyeR", body.avatar->transform()));
    face->SetEyeAnimator(left, right);

    body.avatar->AnimateFace(Engine::AnimationEvent(0.5f, "eyeWinkLeftHalf"));
    EXPECT_EQ(left->GetInteger("FacialExpression"), 2);
    EXPECT_EQ(right->GetInteger("FacialExpression"), 3);
    // Near misses must be ignored too: SmileEye differs from smileEye in case, and "waitFace " has
    // a trailing space. Had they matched, the left eye would read 4 or 0 instead of staying at 2.
    for (const char* other : {"AddObject", "Direction", "SmileEye", "", "waitFace "}) {
        body.avatar->AnimateFace(Engine::AnimationEvent(0, other));
        EXPECT_EQ(left->GetInteger("FacialExpression"), 2) << other;
    }
}

TEST(AvatarFacialHooksTest, InitClearsTheEventReceiversFace) {
    Engine::TestClock clock;
    // Built directly instead of through the creator, so that Init can be observed on its own,
    // before the player is set up.
    GameObject* node = Tamsine::AvatarBody::Build(nullptr);
    auto* controller = node->GetComponent<Tamsine::AvatarAnimationController>();
    // Linked by hand first, so that the null after Init shows that Init cleared it.
    controller->SetAvatarFacialAnim(node->GetComponent<Tamsine::AvatarFacialAnim>());
    ASSERT_NE(controller->FaceAnim(), nullptr);
    auto* avatar = node->AddComponent<Avatar>();
    avatar->Init();
    EXPECT_EQ(controller->FaceAnim(), nullptr);
    // Before SetupComponent there is no player: requests do nothing, one-shots end at once.
    EXPECT_EQ(avatar->GetFacialAnimation(), nullptr);
    int finished = 0;
    avatar->PlayFacialAnimation(Type::WAIT, true);
    avatar->PlayFacialAnimationOneShot(Type::SMILE, [&] { ++finished; });
    // The clock has not advanced, so the callback ran within the request. Callers waiting for it
    // are not left hanging when there is no player.
    EXPECT_EQ(finished, 1);
    Engine::Object::DestroyImmediate(node);
}

}  // namespace AvatarFacialHooksTesting

/*
 * Checks that a controller can replace the clips of another one without changing it. Overrides are
 * keyed by the original clip, found by its name or its pointer, while the states and their names
 * stay those of the base controller. The tests play the result through an animator and tell the
 * clips apart by the head's x value, which differs from clip to clip.
 */
#include <gtest/gtest.h>

#include "AnimationTestRig.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace {

// Two states whose clips are the slots "Face_None" (x 1) and "Face_Wait" (x 2), 2 s each, looping.
struct Face {
    std::shared_ptr<AnimationClip> none = HeadXConstant("Face_None", 2, 1, true);
    std::shared_ptr<AnimationClip> wait = HeadXConstant("Face_Wait", 2, 2, true);
    std::shared_ptr<AnimatorController> controller = AnimatorController::Create("Face");

    Face() {
        auto& machine = controller->AddLayer("Base Layer").stateMachine();
        // Added first, so this is the state that plays when a test calls no Play.
        machine.AddState("Action1", none);
        machine.AddState("Action2", wait);
    }
};

}  // namespace

TEST(AnimatorOverrideControllerTest, SwapsAClipByNameWhilePlaying) {
    TestClock clock;
    Face face;
    auto overrides = AnimatorOverrideController::Create(face.controller);
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(overrides);
    rig.animator->Play("Action2");
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);

    auto smile = HeadXClip("Smile", 1, 10, 20, true);
    // Swapped in the middle of playing, with 0.25 s of the state elapsed. The seconds are kept,
    // not the fraction: after the next frame 0.5 s of a 1 s clip gives 0.5 and x = 10 + 0.5 * 10 =
    // 15. Keeping the old fraction of 0.125 would have led to 0.375.
    overrides->SetClip("Face_Wait", smile);
    EXPECT_EQ(overrides->GetClip("Face_Wait"), smile);
    EXPECT_EQ(overrides->GetClip("Face_None"), face.none);
    // The state keeps its time; its length is now the new clip's.
    clock.Advance(0.25);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Action2"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(rig.headX(), 15.0f);
    const auto clips = rig.animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, smile);

    // The original controller is untouched.
    Rig plain;
    plain.animator->SetRuntimeAnimatorController(face.controller);
    plain.animator->Play("Action2");
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(plain.headX(), 2.0f);

    // Removing the override brings the original back.
    overrides->SetClip("Face_Wait", nullptr);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);
}

TEST(AnimatorOverrideControllerTest, ListsAndAppliesOverrides) {
    TestClock clock;
    Face face;
    auto overrides = AnimatorOverrideController::Create(face.controller);
    EXPECT_EQ(overrides->overridesCount(), 2);
    auto pairs = overrides->GetOverrides();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, face.none);
    EXPECT_EQ(pairs[0].second, nullptr);

    auto blink = HeadXConstant("Blink", 1, 5);
    pairs[0].second = blink;
    // The list from GetOverrides can be edited and handed back. The pair whose second clip is
    // still null leaves its slot on the original, as the clip list below shows.
    overrides->ApplyOverrides(pairs);
    EXPECT_EQ(overrides->GetClip(face.none), blink);
    const auto clips = overrides->animationClips();
    EXPECT_EQ(clips, (std::vector<std::shared_ptr<AnimationClip>>{blink, face.wait}));
    EXPECT_EQ(overrides->stateMachines(), face.controller.get());

    EXPECT_THROW(overrides->SetClip("Face_Cry", blink), KeyNotFoundException);
    EXPECT_THROW(overrides->SetClip(blink, face.wait), ArgumentException);
    // Reading an unknown name gives null, whereas setting one throws.
    EXPECT_EQ(overrides->GetClip("Face_Cry"), nullptr);
}

TEST(AnimatorOverrideControllerTest, OverridesOfAnOverride) {
    TestClock clock;
    Face face;
    auto inner = AnimatorOverrideController::Create(face.controller);
    inner->SetClip("Face_None", HeadXConstant("Inner", 1, 3, true));
    auto outer = AnimatorOverrideController::Create(inner);
    // The outer controller still addresses the slot by the base clip's name, and the slot it
    // leaves alone shows the inner controller's override.
    outer->SetClip("Face_Wait", HeadXConstant("Outer", 1, 4, true));
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(outer);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 3.0f);
    rig.animator->Play("Action2");
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 4.0f);
    // A controller based on itself would have no original clips at the end of the chain, so it is
    // refused.
    EXPECT_THROW(outer->SetRuntimeAnimatorController(outer), ArgumentException);
}

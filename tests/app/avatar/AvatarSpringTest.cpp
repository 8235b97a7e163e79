#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringManager.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace AvatarSpringTesting {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Tamsine::Avatar;
using Tamsine::AvatarDef;
using Tamsine::SpringBone;
using Tamsine::SpringManager;

constexpr double FrameOfAvatarSprings = 1.0 / 60;

void ExpectNearOfAvatarSprings(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// An avatar wearing a hair item whose back hair hangs from "b_hair" on one spring bone.
class AvatarSpringTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    Avatar* avatar = nullptr;
    SpringManager* manager = nullptr;
    SpringBone* bone = nullptr;

    void SetUp() override {
        Tamsine::AvatarBody::Register();
        GameObject* body = Tamsine::AvatarBody::Build(nullptr);
        avatar = body->AddComponent<Avatar>();
        avatar->Init();

        GameObject* root = GameObject::Create("C00001-A-001-hair01");
        root->AddComponent<Tamsine::AvatarItemConfiguration>()->itemCategory = pb::HAIR;
        manager = root->AddComponent<SpringManager>();
        Transform* hairBone = GameObject::Create("b_hair", root->transform())->transform();
        Transform* sway = GameObject::Create("sway_hairB1", hairBone)->transform();
        // Hanging down and to one side, so a turn puts its end elsewhere.
        sway->SetLocalRotation(Quaternion::Euler(0, 0, -60));
        bone = sway->gameObject()->AddComponent<SpringBone>();
        manager->springBones.emplace_back(bone);
        // A plain item beside it: no manager, nothing to do.
        GameObject* face = GameObject::Create("C00001-A-001-nose01");
        face->AddComponent<Tamsine::AvatarItemConfiguration>()->itemCategory = pb::NOSE;
        GameObject::Create("b_face", face->transform());
        avatar->AttachItem(std::make_unique<Tamsine::AvatarItem>(root, root->name(), pb::ITEM_CATEGORY_NONE));
        avatar->AttachItem(std::make_unique<Tamsine::AvatarItem>(face, face->name(), pb::ITEM_CATEGORY_NONE));
        clock.Advance(FrameOfAvatarSprings);
    }

    // The bone's turn away from where it hangs at rest, in degrees.
    float SwingOfAvatarSprings() const {
        const Quaternion rest = bone->transform()->parent()->rotation() * bone->localRotation;
        return Quaternion::Angle(bone->transform()->rotation(), rest);
    }
};

TEST_F(AvatarSpringTest, MovingTheAvatarSwingsTheHair) {
    ASSERT_EQ(bone->managerRef.Get(), manager);
    EXPECT_LT(SwingOfAvatarSprings(), 0.1f);
    avatar->SetPosition(1, 0, 0);
    clock.Advance(FrameOfAvatarSprings);
    // The tip lags behind the moved head: the hair leans back.
    EXPECT_GT(SwingOfAvatarSprings(), 10);
}

TEST_F(AvatarSpringTest, PausedBonesHoldAndResumeFromFreshTips) {
    avatar->SetPosition(1, 0, 0);
    clock.Advance(FrameOfAvatarSprings);
    avatar->PauseSpringBones();
    EXPECT_EQ(manager->dynamicRatio, 0);
    const Quaternion held = bone->transform()->rotation();
    const Vector3 staleTip = bone->currTipPos;
    avatar->SetPosition(2, 0, 0);
    clock.AdvanceFrames(3, FrameOfAvatarSprings);
    // Paused: the bone keeps its last turn and its tip stays where it was.
    EXPECT_NEAR(Quaternion::Angle(bone->transform()->rotation(), held), 0, 0.01f);
    ExpectNearOfAvatarSprings(bone->currTipPos, staleTip, "paused tip");

    avatar->ResumeSpringBones();
    EXPECT_EQ(manager->dynamicRatio, 1);
    ExpectNearOfAvatarSprings(bone->currTipPos, bone->endPosition(), "fresh tip");
    ExpectNearOfAvatarSprings(bone->prevTipPos, bone->endPosition(), "fresh previous tip");
    clock.AdvanceFrames(60, FrameOfAvatarSprings);
    EXPECT_LT(SwingOfAvatarSprings(), 1);
}

TEST_F(AvatarSpringTest, TurningTheAvatarRestartsTheBonesWhereTheyNowHang) {
    clock.AdvanceFrames(5, FrameOfAvatarSprings);
    avatar->SetDirection(AvatarDef::Direction::RightDown);
    EXPECT_EQ(manager->dynamicRatio, 1);
    // The tip starts at the turned bone's end, not on the side it was before the turn.
    ExpectNearOfAvatarSprings(bone->currTipPos, bone->endPosition(), "tip after the turn");
    clock.Advance(FrameOfAvatarSprings);
    EXPECT_LT(SwingOfAvatarSprings(), 1);
    avatar->SetDirection(AvatarDef::Direction::LeftDown);
    clock.Advance(FrameOfAvatarSprings);
    EXPECT_LT(SwingOfAvatarSprings(), 1);
}

}  // namespace AvatarSpringTesting

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/scene/BoneFollower.h"
#include "tests/engine/animation/AnimationTestRig.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace BoneFollowerTesting {

void ExpectNearFollower(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// A mesh node "Sleeve" elsewhere in the scene, bound to the rig's animated head one unit above it.
struct FollowedRig {
    Rig rig;
    Transform* meshes;
    Transform* sleeve;
    BoneFollower* follower;

    FollowedRig() {
        rig.animator->SetRuntimeAnimatorController(Playing(HeadXClip("walk", 2, 0, 4)));
        meshes = GameObject::Create("Meshes")->transform();
        meshes->SetPosition({10, 0, 0});
        sleeve = GameObject::Create("Sleeve", meshes)->transform();
        sleeve->SetPosition(rig.head->position() + Vector3(0, 1, 0));
        follower = sleeve->gameObject()->AddComponent<BoneFollower>();
        follower->Bind(rig.head);
    }
};

TEST(BoneFollowerTest, FollowsAnAnimatedBoneInTheSameFrame) {
    TestClock clock;
    FollowedRig f;
    for (float x : {1.0f, 2.0f, 3.0f}) {
        clock.Advance(0.5);
        ASSERT_FLOAT_EQ(f.rig.headX(), x);
        // The animators ran first: this frame's pose, not the last one's.
        ExpectNearFollower(f.sleeve->position(), f.rig.head->position() + Vector3(0, 1, 0), "sleeve");
        // The node stays under its own parent; only its local pose changes.
        EXPECT_EQ(f.sleeve->parent(), f.meshes);
        ExpectNearFollower(f.sleeve->localPosition(), {x - 10, 1, 0}, "local");
    }
}

TEST(BoneFollowerTest, CarriesTheBonesRotationScaleAndMirroring) {
    TestClock clock;
    FollowedRig f;
    // A mirrored, turned and grown rig: the offset turns, grows and mirrors with the bone.
    f.rig.root->transform()->SetLocalScale({-2, 2, 1});
    f.rig.body->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    clock.Advance(0.5);
    const Vector3 want = f.rig.head->TransformPoint({0, 1, 0});
    ExpectNearFollower(f.sleeve->position(), want, "position");
    ExpectNearFollower(f.sleeve->TransformPoint({1, 0, 0}), f.rig.head->TransformPoint({1, 1, 0}), "x axis");
    ExpectNearFollower(f.sleeve->TransformPoint({0, 1, 0}), f.rig.head->TransformPoint({0, 2, 0}), "y axis");
    // Mirrored as the bone is (a mirror and a turn may read as another axis's mirror).
    EXPECT_NEAR(f.sleeve->localToWorldMatrix().determinant(), f.rig.head->localToWorldMatrix().determinant(), 1e-3f);
}

TEST(BoneFollowerTest, DisabledInactiveOrBonelessFollowersLeaveTheNode) {
    TestClock clock;
    struct Case {
        const char* name;
        void (*stop)(FollowedRig&);
    };
    const Case cases[] = {
        {"disabled", [](FollowedRig& f) { f.follower->SetEnabled(false); }},
        {"inactive", [](FollowedRig& f) { f.meshes->gameObject()->SetActive(false); }},
        {"bone destroyed", [](FollowedRig& f) { Object::DestroyImmediate(f.rig.head->gameObject()); }},
        {"follower destroyed", [](FollowedRig& f) { Object::DestroyImmediate(f.follower); }},
    };
    for (const Case& c : cases) {
        FollowedRig f;
        clock.Advance(0.5);
        const Vector3 before = f.sleeve->position();
        c.stop(f);
        clock.Advance(0.5);
        ExpectNearFollower(f.sleeve->position(), before, c.name);
    }
}

TEST(BoneFollowerTest, AnExplicitOffsetAndAnImmediateFollow) {
    TestClock clock;
    Transform* bone = GameObject::Create("b_armL")->transform();
    bone->SetPosition({1, 2, 0});
    Transform* mesh = GameObject::Create("armL")->transform();
    auto* follower = mesh->gameObject()->AddComponent<BoneFollower>();
    follower->SetBone(bone);
    follower->SetBindOffset(Matrix4x4::TRS({0, -0.5f, 0}, Quaternion::identity(), {1, 3, 1}));
    follower->Follow();
    ExpectNearFollower(mesh->position(), {1, 1.5f, 0}, "position");
    ExpectNearFollower(mesh->localScale(), {1, 3, 1}, "scale");
    bone->SetPosition({4, 4, 0});
    // Without a frame the node has not moved yet.
    ExpectNearFollower(mesh->position(), {1, 1.5f, 0}, "before the frame");
    clock.Advance();
    ExpectNearFollower(mesh->position(), {4, 3.5f, 0}, "after the frame");
}

}  // namespace BoneFollowerTesting

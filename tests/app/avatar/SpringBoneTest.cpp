#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "app/avatar/spring/WindVolume.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/scene/BoneFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Tamsine::SpringBone;
using Tamsine::SpringCollider;
using Tamsine::SpringManager;
using Tamsine::WindVolume;

namespace SpringBoneTesting {

constexpr double FrameOfSprings = 1.0 / 60;

// A node's world rotation about z in degrees, -180 to 180.
float WorldZOfSprings(const Transform* node) {
    float z = std::fmod(node->rotation().eulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

void ExpectNearOfSprings(Vector3 got, Vector3 want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

bool IsFiniteOfSprings(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A manager on "root" at the origin with bones appended in order.
struct SpringRig {
    Transform* root;
    SpringManager* manager;

    SpringRig() {
        root = GameObject::Create("root")->transform();
        manager = root->gameObject()->AddComponent<SpringManager>();
    }

    SpringBone* Bone(const char* name, Transform* parent, Vector3 position) {
        auto* node = GameObject::Create(name, parent)->transform();
        node->SetLocalPosition(position);
        auto* bone = node->gameObject()->AddComponent<SpringBone>();
        manager->springBones.emplace_back(bone);
        return bone;
    }
};

TEST(SpringBoneTest, TwoStepsFollowTheVerletStepWithDragStiffnessAndGravity) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->springForce = {0, -0.5f, 0};
    // Without a child the tip rests one unit along X.
    clock.Advance(FrameOfSprings);
    EXPECT_FLOAT_EQ(bone->springLength, 1);
    // (1,0,0) + k (0.1,0,0) + gravity (0,-0.5,0), back on the unit circle.
    ExpectNearOfSprings(bone->currTipPos, {0.910366f, -0.413803f, 0}, 1e-5f, "first tip");
    ExpectNearOfSprings(bone->prevTipPos, {1, 0, 0}, 1e-6f, "first previous tip");
    EXPECT_NEAR(WorldZOfSprings(bone->transform()), -24.443955f, 1e-3f);
    // The second step carries 60 % of the last movement (drag 0.4).
    clock.Advance(FrameOfSprings);
    ExpectNearOfSprings(bone->currTipPos, {0.635539f, -0.772069f, 0}, 1e-5f, "second tip");
    EXPECT_NEAR(WorldZOfSprings(bone->transform()), -50.540016f, 1e-3f);
    // The bone kept its rest position; only its rotation follows the tip.
    ExpectNearOfSprings(bone->transform()->position(), {0, 0, 0}, 1e-6f, "bone");
}

TEST(SpringBoneTest, OneDefaultStepMovesTheTipByStiffnessAndGravityBeforeTheLength) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->springLength = 0;
    clock.Advance(FrameOfSprings);
    const Vector3 moved = Vector3(1.1f, -0.0001f, 0);
    ExpectNearOfSprings(bone->currTipPos, moved / moved.magnitude(), 1e-6f, "tip");
}

TEST(SpringBoneTest, TheChildSetsTheLengthAlongTheBonesOwnX) {
    struct Case {
        const char* name;
        Vector3 childAt;
        float length;
    };
    const Case cases[] = {
        {"ahead", {2, 0, 0}, 2},
        {"aside counts only its x", {1.5f, 3, 0}, 1.5f},
        {"behind is floored at zero", {-1, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        Engine::TestClock clock;
        SpringRig rig;
        SpringBone* bone = rig.Bone("b1", rig.root, {0, 0, 0});
        bone->transform()->SetLocalScale({1, 1, 1});
        SpringBone* child = rig.Bone("b2", bone->transform(), c.childAt);
        EXPECT_EQ(bone->Child(), child) << c.name;
        EXPECT_EQ(child->Child(), nullptr) << c.name;
        bone->ResetParams();
        EXPECT_NEAR(bone->springLength, c.length, 1e-5f) << c.name;
        ExpectNearOfSprings(bone->localEndPosition(), {c.length, 0, 0}, 1e-5f, c.name);
        // A scaled parent lengthens the bone in the world.
        rig.root->SetLocalScale({2, 2, 2});
        bone->ResetParams();
        EXPECT_NEAR(bone->springLength, 2 * c.length, 1e-4f) << c.name;
    }
}

TEST(SpringBoneTest, TheColliderTestIsPlanarButThePushIsNot) {
    struct Case {
        const char* name;
        Vector3 collider;
        bool target;
        bool pushed;
    };
    const Case cases[] = {
        {"on the tip far away in z", {1, 0, 50}, true, true},
        {"beside the tip", {1, 2, 0}, true, false},
        {"a bone that does not collide", {1, 0, 50}, false, false},
    };
    for (const auto& c : cases) {
        Engine::TestClock clock;
        SpringRig rig;
        auto* colliderNode = GameObject::Create("ball")->transform();
        colliderNode->SetPosition(c.collider);
        colliderNode->gameObject()->AddComponent<SpringCollider>();
        SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
        bone->isColliderTarget = c.target;
        clock.Advance(FrameOfSprings);
        ASSERT_EQ(bone->colliders.size(), c.target ? 1u : 0u) << c.name;
        if (c.pushed) {
            // Pushed to 0.8 (0.3 + 0.5) from the collider towards -z, then back to unit length.
            const Vector3 pushed = Vector3(1, -0.0001f, 49.2f);
            ExpectNearOfSprings(bone->currTipPos, pushed / pushed.magnitude(), 1e-4f, c.name);
        } else {
            EXPECT_NEAR(bone->currTipPos.z, 0, 1e-6f) << c.name;
            EXPECT_NEAR(bone->currTipPos.x, 1, 1e-4f) << c.name;
        }
        EXPECT_NEAR(bone->currTipPos.magnitude(), 1, 1e-5f) << c.name;
    }
}

TEST(SpringBoneTest, TheRatioGatesAndBlendsTheSimulatedRotation) {
    struct Case {
        const char* name;
        float ratio;
        float z;  // after one step with gravity (0, -0.5, 0)
    };
    const Case cases[] = {
        {"below the threshold nothing steps", 0.005f, 0},
        {"off", 0, 0},
        {"halfway", 0.5f, -24.443955f / 2},
        {"full", 1, -24.443955f},
        {"above one is full", 3, -24.443955f},
    };
    for (const auto& c : cases) {
        Engine::TestClock clock;
        SpringRig rig;
        SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
        bone->springForce = {0, -0.5f, 0};
        rig.manager->dynamicRatio = c.ratio;
        clock.Advance(FrameOfSprings);
        EXPECT_NEAR(WorldZOfSprings(bone->transform()), c.z, 1e-3f) << c.name;
        if (c.z == 0) ExpectNearOfSprings(bone->currTipPos, {1, 0, 0}, 1e-6f, c.name);
    }
}

TEST(SpringBoneTest, PausedBonesKeepTheirLastRotation) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->springForce = {0, -0.5f, 0};
    clock.Advance(FrameOfSprings);
    rig.manager->dynamicRatio = 0;
    clock.AdvanceFrames(3, FrameOfSprings);
    EXPECT_NEAR(WorldZOfSprings(bone->transform()), -24.443955f, 1e-3f);
}

TEST(SpringBoneTest, TheFloatingTurnBuildsUpAndAJumpCutsIt) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("ribbon", rig.root, {0, 0, 0});
    bone->floatingForce = 1;
    bone->springForce = {0, 0, 0};
    constexpr float step = std::numbers::pi_v<float> / 120;  // (π/2) / (1 s / (1/60 s))
    // The first step finds the bone 90 degrees from the remembered 0, a jump: θ stays 0.
    clock.Advance(FrameOfSprings);
    EXPECT_FLOAT_EQ(bone->floatingSinTheta, 0);
    EXPECT_FLOAT_EQ(bone->floatingRotPrev, 90);
    // Held at world angle 0 the turn aims at 90 degrees: w = 90, θ grows a step a frame.
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(bone->floatingSinTheta, step, 1e-6f);
    EXPECT_NEAR(WorldZOfSprings(bone->transform()), 90 * std::sin(step), 1e-3f);
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(WorldZOfSprings(bone->transform()), 90 * std::sin(2 * step), 1e-3f);
    clock.AdvanceFrames(8, FrameOfSprings);
    EXPECT_NEAR(bone->floatingSinTheta, 10 * step, 1e-5f);
    // A 10-degree jump: θ drops to π/20 less a step, then climbs again while the angle holds.
    bone->localRotation = Quaternion::Euler(0, 0, 10);
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(bone->floatingSinTheta, 5 * step, 1e-5f);
    EXPECT_NEAR(bone->floatingRotPrev, 80, 1e-3f);
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(bone->floatingSinTheta, 6 * step, 1e-5f);
    // It never passes π/2.
    clock.AdvanceFrames(200, FrameOfSprings);
    EXPECT_NEAR(bone->floatingSinTheta, std::numbers::pi_v<float> / 2, 1e-6f);
}

// The wind force of `volume` at the origin over the force a volume in the same clock state but
// without calm or fade gives: the calm's fade factor.
float WindFactorOfSprings(const WindVolume& volume, const SpringBone& bone) {
    auto* reference = GameObject::Create("reference")->AddComponent<WindVolume>();
    reference->weight = volume.weight;
    reference->timeFactor = volume.timeFactor;
    reference->offsetVector = volume.offsetVector;
    reference->positionalMultiplier = volume.positionalMultiplier;
    const Vector3 full = reference->GetForceOnBone(bone);
    Engine::Object::DestroyImmediate(reference->gameObject());
    const Vector3 got = volume.GetForceOnBone(bone);
    return Vector3::Dot(got, full) / Vector3::Dot(full, full);
}

TEST(SpringBoneTest, WindCalmsFadeOutOverAQuarterOfTheCalmAndBackInOverAQuarterCycle) {
    Engine::TestClock clock;
    auto* volume = GameObject::Create("wind")->AddComponent<WindVolume>();
    volume->weight = 1;
    volume->periodIntervalAbs = 2;
    auto* boneNode = GameObject::Create("bone")->transform();
    boneNode->SetPosition({0.05f, 0.3f, 0.02f});
    const auto* bone = boneNode->gameObject()->AddComponent<SpringBone>();
    constexpr float t = 0.125f;
    // The cycle (1.5 s) runs 11 frames; the 12th reaches its end and starts the calm.
    for (int i = 0; i < 11; ++i) volume->Advance(t);
    EXPECT_FALSE(volume->isPeriodInterval);
    EXPECT_NEAR(WindFactorOfSprings(*volume, *bone), 1, 1e-6f);
    volume->Advance(t);
    ASSERT_TRUE(volume->isPeriodInterval);
    EXPECT_FLOAT_EQ(volume->periodIntervalTotal, 2);
    EXPECT_FLOAT_EQ(volume->currentTime, 0);
    struct Step {
        float factor;
        bool calm;
    };
    // Calm time 0, 0.125 … 2: out over 0.5 s; then in over 0.375 s (fade 0.375, 0.25, 0.125, 0).
    const Step steps[] = {{1, true},      {0.75f, true}, {0.5f, true}, {0.25f, true}, {0, true}, {0, true},
                          {0, true},      {0, true},     {0, true},    {0, true},     {0, true}, {0, true},
                          {0, true},      {0, true},     {0, true},    {0, true},     {0, false},
                          {1.0f / 3, false}, {2.0f / 3, false}, {1, false}, {1, false}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (i > 0) volume->Advance(t);
        EXPECT_EQ(volume->isPeriodInterval, steps[i].calm) << "frame " << i;
        EXPECT_NEAR(WindFactorOfSprings(*volume, *bone), steps[i].factor, 1e-4f) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(volume->periodFadeOutTime, 0);
}

TEST(SpringBoneTest, WindWithoutIntervalNeverCalms) {
    Engine::TestClock clock;
    auto* volume = GameObject::Create("wind")->AddComponent<WindVolume>();
    volume->weight = 1;
    for (int i = 0; i < 100; ++i) {
        volume->Advance(0.125f);
        ASSERT_FALSE(volume->isPeriodInterval) << "frame " << i;
        ASSERT_LT(volume->currentTime, volume->period);
    }
}

TEST(SpringBoneTest, ACalmOfNoLengthEndsAtOnceAndNoTipGoesBad) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    auto* volume = GameObject::Create("wind")->AddComponent<WindVolume>();
    volume->weight = 1;
    // Whatever the draw, the calm's length is 0 or the smallest float, whose quarter is 0.
    volume->periodIntervalRnd = 2 * std::numeric_limits<float>::denorm_min();
    for (int i = 0; i < 30; ++i) {
        clock.Advance(0.125);
        ASSERT_FALSE(volume->isPeriodInterval) << "frame " << i;
        ASSERT_TRUE(IsFiniteOfSprings(volume->GetForceOnBone(*bone))) << "frame " << i;
        ASSERT_TRUE(IsFiniteOfSprings(bone->currTipPos)) << "frame " << i;
    }
    // The cycle ended (frame 12) and the force fades back in as after any calm.
    EXPECT_LE(volume->periodFadeOutTime, 0.375f);
}

TEST(SpringBoneTest, TheWindPushesTheTipThroughTheManager) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    auto* volume = GameObject::Create("wind")->AddComponent<WindVolume>();
    volume->weight = 1;
    // Blowing along world -y: the volume's forward axis turned down, no wobble.
    volume->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    volume->amplitude = 0;
    bone->windInfluence = 2;
    clock.Advance(FrameOfSprings);
    const Vector3 force = rig.manager->getForcesVector(*bone);
    ExpectNearOfSprings(force, {0, -200, 0}, 1e-3f, "force");
    // 0.0025 × (0, -200, 0) = (0, -0.5, 0) on top of stiffness and gravity.
    const Vector3 moved = Vector3(1.1f, -0.5001f, 0);
    ExpectNearOfSprings(bone->currTipPos, moved / moved.magnitude(), 1e-5f, "tip");
    // A disabled provider pushes nothing.
    volume->SetEnabled(false);
    ExpectNearOfSprings(rig.manager->getForcesVector(*bone), {0, 0, 0}, 0, "disabled");
}

TEST(SpringBoneTest, AFrameOfNoDurationLetsOnlyInertiaAndDragAct) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->springForce = {0, -0.5f, 0};
    bone->floatingForce = 1;
    auto* volume = GameObject::Create("wind")->AddComponent<WindVolume>();
    volume->weight = 1;
    clock.Advance(FrameOfSprings);
    const float theta = bone->floatingSinTheta;
    const Vector3 curr = bone->currTipPos;
    const Vector3 prev = bone->prevTipPos;
    Engine::Time::SetTimeScale(0);
    clock.Advance(FrameOfSprings);
    Engine::Time::SetTimeScale(1);
    const Vector3 moved = curr + 0.6f * (curr - prev);
    ExpectNearOfSprings(bone->currTipPos, moved / moved.magnitude(), 1e-5f, "tip");
    EXPECT_FLOAT_EQ(bone->floatingSinTheta, theta);
    EXPECT_TRUE(IsFiniteOfSprings(bone->transform()->rotation().eulerAngles()));
}

TEST(SpringBoneTest, EverythingPreparesBeforeTheFirstStepFromTheSceneOfThatMoment) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->isColliderTarget = true;
    auto* hidden = GameObject::Create("hidden ball");
    hidden->AddComponent<SpringCollider>();
    hidden->SetActive(false);
    GameObject::Create("ball")->AddComponent<SpringCollider>();
    auto* calm = GameObject::Create("calm");
    calm->AddComponent<WindVolume>();
    calm->SetActive(false);
    // A bone moved after it woke springs from where it is at the first step, not where it woke.
    bone->transform()->SetLocalPosition({0, 5, 0});
    clock.Advance(FrameOfSprings);
    EXPECT_EQ(bone->colliders.size(), 2u);
    EXPECT_EQ(rig.manager->forceProviders.size(), 1u);
    EXPECT_NEAR(bone->prevTipPos.y, 5, 1e-6f);
    // Added later: not seen.
    GameObject::Create("late ball")->AddComponent<SpringCollider>();
    clock.Advance(FrameOfSprings);
    EXPECT_EQ(bone->colliders.size(), 2u);
}

TEST(SpringBoneTest, TheStepRunsBeforeTheBoneFollowersOfTheFrame) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->springForce = {0, -0.5f, 0};
    auto* strand = GameObject::Create("strand mesh")->transform();
    strand->SetPosition({1, 0, 0});
    strand->gameObject()->AddComponent<Engine::BoneFollower>()->Bind(bone->transform());
    clock.Advance(FrameOfSprings);
    ExpectNearOfSprings(strand->position(), bone->currTipPos, 1e-5f, "strand");
}

TEST(SpringBoneTest, MissingBonesAreSkippedAndAMissingColliderEndsTheLoop) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* gone = rig.Bone("gone", rig.root, {0, 0, 0});
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->isColliderTarget = true;
    auto* near = GameObject::Create("near");
    near->AddComponent<SpringCollider>();
    near->transform()->SetPosition({1, 0, 50});
    clock.Advance(FrameOfSprings);
    ASSERT_EQ(bone->colliders.size(), 1u);
    Engine::Object::DestroyImmediate(gone->gameObject());
    Engine::Object::DestroyImmediate(near);
    bone->ResetParams();
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(bone->currTipPos.z, 0, 1e-6f);
}

// The step reads its handles every frame: one set to another object between frames, or whose
// object is destroyed, is seen at the next step (a list that grows or shrinks too).
TEST(SpringBoneTest, HandlesChangedBetweenFramesAreSeenAtTheNextStep) {
    Engine::TestClock clock;
    SpringRig rig;
    SpringBone* bone = rig.Bone("hair", rig.root, {0, 0, 0});
    bone->isColliderTarget = true;
    auto collider = [](const char* name, Vector3 at) {
        auto* node = GameObject::Create(name);
        node->transform()->SetPosition(at);
        return node->AddComponent<SpringCollider>();
    };
    SpringCollider* far = collider("far", {30, 30, 0});
    clock.Advance(FrameOfSprings);
    ASSERT_EQ(bone->colliders.size(), 1u);
    EXPECT_NEAR(bone->currTipPos.z, 0, 1e-6f);

    // On the tip in x and y, far away in z: it pushes the tip towards -z.
    SpringCollider* onTip = collider("on tip", {1, 0, 50});
    bone->colliders[0] = onTip;
    bone->ResetParams();
    clock.Advance(FrameOfSprings);
    EXPECT_GT(bone->currTipPos.z, 0.9f) << "a collider set in place of another";
    Engine::Object::DestroyImmediate(onTip->gameObject());
    bone->ResetParams();
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(bone->currTipPos.z, 0, 1e-6f) << "a destroyed collider";
    bone->colliders.emplace_back(collider("on tip again", {1, 0, 50}));
    bone->ResetParams();
    clock.Advance(FrameOfSprings);
    EXPECT_GT(bone->currTipPos.z, 0.9f) << "a collider added to the list";
    bone->colliders.assign(1, far);
    bone->ResetParams();
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(bone->currTipPos.z, 0, 1e-6f) << "a list cut back";

    // The manager's bone list: the bone set in place of another steps, the other rests.
    auto* other = GameObject::Create("other", rig.root)->AddComponent<SpringBone>();
    other->springForce = {0, -0.5f, 0};
    clock.Advance(FrameOfSprings);
    rig.manager->springBones[0] = other;
    const Vector3 held = bone->currTipPos;
    clock.Advance(FrameOfSprings);
    ExpectNearOfSprings(bone->currTipPos, held, 0, "the bone taken out of the list");
    EXPECT_LT(other->currTipPos.y, -0.3f) << "the bone put in its place";

    // The force providers: one set in place, then destroyed.
    auto* wind = GameObject::Create("wind")->AddComponent<WindVolume>();
    wind->weight = 1;
    wind->amplitude = 0;
    wind->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    rig.manager->forceProviders.assign(1, wind);
    ExpectNearOfSprings(rig.manager->getForcesVector(*other), {0, -100, 0}, 1e-3f, "a provider set in place");
    Engine::Object::DestroyImmediate(wind->gameObject());
    ExpectNearOfSprings(rig.manager->getForcesVector(*other), {0, 0, 0}, 0, "a destroyed provider");

    // The bone's own manager, set to another with half the ratio, blends half the turn.
    auto* halfway = GameObject::Create("halfway")->AddComponent<SpringManager>();
    halfway->dynamicRatio = 0.5f;
    other->managerRef = halfway;
    other->org = rig.root;
    other->transform()->SetLocalRotation(Quaternion::identity());
    other->ResetParams();
    clock.Advance(FrameOfSprings);
    EXPECT_NEAR(WorldZOfSprings(other->transform()), -24.443955f / 2, 1e-3f);
    EXPECT_EQ(other->org.Get(), other->transform()) << "the step's rotation source is the bone again";
}

// The step takes a bone's position without working out the bone's own matrix; it is the
// transform's to the bit, under turned, scaled and mirrored parents and for a bone at the root.
TEST(SpringBoneTest, TheBonePositionIsTheTransformsToTheBit) {
    struct Level {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    const std::vector<std::vector<Level>> chains = {
        {{{0.3f, -1.7f, 2.1f}, {0, 0, 33}, {1, 1, 1}}},
        {{{4, 5, 6}, {10, 20, 30}, {1.5f, 0.25f, 3}}, {{0.7f, 0.1f, -0.2f}, {0, 0, -120}, {1, 1, 1}}},
        {{{-2, 1, 0}, {0, 180, 0}, {-1, 1, 1}}, {{0.7f, 0, 0}, {45, 0, 15}, {2, -3, 0.5f}},
         {{0.7f, 0.3f, 0}, {0, 0, 77}, {1, 1, 1}}},
    };
    auto bits = [](Vector3 v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (std::size_t c = 0; c < chains.size(); ++c) {
        Engine::TestClock clock;
        Transform* parent = nullptr;
        SpringBone* bone = nullptr;
        for (const Level& level : chains[c]) {
            auto* node = GameObject::Create("node", parent)->transform();
            node->SetLocalPosition(level.position);
            node->SetLocalRotation(Quaternion::Euler(level.euler));
            node->SetLocalScale(level.scale);
            bone = node->gameObject()->AddComponent<SpringBone>();
            parent = node;
        }
        EXPECT_EQ(bits(bone->BonePosition()), bits(bone->transform()->position())) << "chain " << c;
        // Also once the bone's own matrix is stale and its parents' are not.
        bone->transform()->SetLocalRotation(Quaternion::Euler(5, 6, 7));
        EXPECT_EQ(bits(bone->BonePosition()), bits(bone->transform()->position())) << "chain " << c << ", turned";
    }
}

}  // namespace SpringBoneTesting

/*
 * Checks how an avatar is turned, placed, scaled and given face options, and how a named node is
 * found below another. The fixture builds a fresh body with an initialised avatar for each of its
 * tests; items are assembled node by node from a template, wrapped and attached. Tests then call
 * the avatar's setters and compare both its getters and the transforms, active flags and materials
 * underneath, so a value that is stored but not applied fails. Many are tables of cases run in
 * sequence on one avatar, which also shows that a new setting replaces the last one instead of
 * adding to it. The node search at the end is static and runs on a bare hierarchy without an
 * avatar.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "engine/core/TestClock.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/LogCapture.h"

namespace AvatarPoseTesting {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using Tamsine::Avatar;
using Tamsine::AvatarDef;
using Tamsine::AvatarItem;
using Face = Tamsine::AvatarDef::CustomFacePartsType;

// Wide enough for float error in composed transforms, yet far below the smallest change tested,
// the 0.02 shift of a shrunken head.
constexpr float Tolerance = 1e-4f;

// Compares axis by axis, so a failure names the case and the axis. The checks do not stop the
// test, and the rest of the table still runs.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, Tolerance) << what << " z";
}

Transform* Child(Transform* parent, const char* name) {
    return GameObject::Create(name, parent)->transform();
}

// An item template: a root with its configuration, and nodes built under it by the test.
struct ItemTemplate {
    // Raw pointer that Make hands to the item; the template has no destructor and frees nothing.
    GameObject* root;

    // Hidden parts are plain integers here, so callers cast from HidePart.
    ItemTemplate(const char* id, pb::ItemCategory category, std::vector<std::int32_t> hideParts = {}) {
        root = GameObject::Create(id);
        auto* configuration = root->AddComponent<Tamsine::AvatarItemConfiguration>();
        configuration->itemCategory = category;
        configuration->hideParts = std::move(hideParts);
    }
    // A null parent means directly under the item's root, not at the top of the scene.
    Transform* Node(const char* name, Transform* parent = nullptr) {
        return Child(parent ? parent : root->transform(), name);
    }
    Engine::SpriteRenderer* Mesh(const char* name, Transform* parent = nullptr) {
        auto* renderer = Node(name, parent)->gameObject()->AddComponent<Engine::SpriteRenderer>();
        // Every call creates a new material, so two meshes do not start out sharing one. A
        // brightness found on one mesh therefore did not come from setting it on its neighbour.
        renderer->SetSharedMaterial(Engine::Material::Create(Engine::Shader::Find("Sprites/Default")));
        return renderer;
    }
    // Wraps the finished hierarchy, so add all nodes first. The category argument is NONE; the
    // real category is the one stored in the configuration component, and the tests that attach a
    // nose or an eye depend on it being taken from there.
    std::unique_ptr<AvatarItem> Make() {
        const std::string id = root->name();
        return std::make_unique<AvatarItem>(root, id, pb::ITEM_CATEGORY_NONE);
    }
};

class AvatarPoseTest : public ::testing::Test {
protected:
    // Being a member, it exists before SetUp builds the avatar and lasts until the test's body and
    // TearDown are done.
    Engine::TestClock clock;
    Avatar* avatar = nullptr;

    // The order matters to the setup: registration comes before Build, and Init runs once the
    // component sits on the finished body.
    void SetUp() override {
        Tamsine::AvatarBody::Register();
        GameObject* body = Tamsine::AvatarBody::Build(nullptr);
        avatar = body->AddComponent<Avatar>();
        avatar->Init();
    }

    // The path starts below the avatar's root, so "mesh/left_down" is the body's own mesh and not
    // an item's node of the same name. Callers use the result without a null check, so the path
    // has to exist.
    Transform* Node(const char* path) { return avatar->RootObject()->transform()->Find(path); }

    // An eye item: "b_eye" holding the two eyes a little apart.
    std::unique_ptr<AvatarItem> EyeItem(const char* id = "C00001-A-001-eye01") {
        // The left eye lies at x 0.3 and the right at -0.3, both with z 0. Expected positions
        // after distance steps are counted from these values.
        ItemTemplate eye(id, pb::EYE);
        Transform* bone = eye.Node("b_eye");
        Transform* left = eye.Node("Leye", bone);
        left->SetLocalPosition({0.3f, 0.1f, 0});
        eye.Mesh("eyeL1", left);
        Transform* right = eye.Node("Reye", bone);
        right->SetLocalPosition({-0.3f, 0.1f, 0});
        eye.Mesh("eyeR1", right);
        return eye.Make();
    }
    // A face accessory on "b_eye": eyeshadow over both eyes, or one patch without eyes.
    std::unique_ptr<AvatarItem> EyeShadowItem(const char* id, bool withEyes) {
        ItemTemplate shadow(id, pb::FACE_ACC);
        Transform* bone = shadow.Node("b_eye");
        if (withEyes) {
            // The shadow's eyes stay at the local origin, unlike those of the eye item, so any
            // distance step applied to them would show as an x other than 0.
            shadow.Mesh("faceacc1", shadow.Node("Leye", bone));
            shadow.Mesh("faceacc2", shadow.Node("Reye", bone));
        } else {
            shadow.Mesh("faceacc1", bone);
        }
        return shadow.Make();
    }
    std::unique_ptr<AvatarItem> FacePartItem(const char* id, pb::ItemCategory category, const char* mesh) {
        ItemTemplate part(id, category);
        part.Mesh(mesh, part.Node("b_face"));
        return part.Make();
    }
};

// ---- Facing ----

TEST_F(AvatarPoseTest, StartsFacingLeftDownUnrotatedWithDepthScale) {
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::LeftDown);
    EXPECT_EQ(avatar->FacingFactor(), 1.0f);
    ExpectNear(avatar->GetRotateVec(), {0, 0, 0}, "rotation");
    // The depth of 0.4 carries the facing: its sign follows FacingFactor, while x and y stay
    // positive.
    ExpectNear(avatar->GetScaleVec(), {1, 1, 0.4f}, "scale");
}

TEST_F(AvatarPoseTest, TurningKeepsScaleAndTiltAndMirrorsDepth) {
    avatar->SetScale(1.5f);
    // The z angle is negated on the way in and again on the way out. 30 is stored as -30, which
    // reads as 330 in Euler form and comes back as -330.
    avatar->SetRotate(0, 0, 30);
    avatar->SetDirection(AvatarDef::Direction::RightDown);
    EXPECT_EQ(avatar->FacingFactor(), -1.0f);
    // Turning multiplies the depth by the facing factor, 0.4 * -1 = -0.4, and leaves the 1.5 of x
    // and y alone.
    ExpectNear(avatar->GetScaleVec(), {1.5f, 1.5f, -0.4f}, "turned scale");
    EXPECT_EQ(avatar->GetRotateY(), 180.0f);
    EXPECT_EQ(avatar->GetRotateZ(), -330.0f) << "the tilt stays";

    avatar->SetDirection(AvatarDef::Direction::LeftDown);
    ExpectNear(avatar->GetScaleVec(), {1.5f, 1.5f, 0.4f}, "scale facing back");
    EXPECT_EQ(avatar->GetRotateY(), 0.0f);
    EXPECT_EQ(avatar->GetRotateZ(), -330.0f);
}

TEST_F(AvatarPoseTest, TheSameDirectionTwiceRunsTheChangeOnce) {
    std::vector<AvatarDef::Direction> seen;
    // Subscribing delivers the current direction at once, which is why the expected list begins
    // with LeftDown before anything has turned.
    auto subscription = avatar->DirectionAsObservable().Subscribe([&](AvatarDef::Direction dir) { seen.push_back(dir); });
    avatar->SetDirection(AvatarDef::Direction::RightDown);
    // Undone by hand: a second run of the change would turn it back.
    avatar->SetRotate(0, 0, 0);
    avatar->SetDirection(AvatarDef::Direction::RightDown);
    EXPECT_EQ(avatar->GetRotateY(), 0.0f);
    EXPECT_EQ(seen, (std::vector{AvatarDef::Direction::LeftDown, AvatarDef::Direction::RightDown}));
    // Ends the subscription while the captured vector is still alive; the avatar outlives both.
    subscription.Dispose();
}

// Two items are worn: one has a variant for each side, the other has just a left one. Turning must
// swap the first and leave the second visible, since hiding its left variant would leave nothing
// to show.
TEST_F(AvatarPoseTest, DirectionShowsEachItemsVariantAndTheBodysLeftDown) {
    ItemTemplate turning("C00001-A-001-dress01", pb::DRESS);
    turning.Node("b_body");
    Transform* mesh = turning.Node("mesh");
    Transform* left = turning.Node("left_down", mesh);
    Transform* right = turning.Node("right_down", mesh);
    ItemTemplate fixed("C00001-A-001-bodyacc01", pb::BODY_ACC);
    fixed.Node("b_body");
    Transform* fixedLeft = fixed.Node("left_down", fixed.Node("mesh"));
    avatar->AttachItem(turning.Make());
    avatar->AttachItem(fixed.Make());
    ASSERT_EQ(avatar->AttachItemList().size(), 2u);
    // Hidden by hand so that finding it active after the turn proves the direction change switched
    // it on, rather than it having been on all along.
    Node("mesh/left_down")->gameObject()->SetActive(false);

    avatar->SetDirection(AvatarDef::Direction::RightDown);
    EXPECT_TRUE(Node("mesh/left_down")->gameObject()->activeSelf()) << "the body's meshes are shown again";
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_TRUE(right->gameObject()->activeSelf());
    EXPECT_TRUE(fixedLeft->gameObject()->activeSelf()) << "an item without a right variant keeps its left one";

    avatar->SetDirection(AvatarDef::Direction::LeftDown);
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
}

// The bone node is what gets turned. Without it the call must leave the direction as it was too,
// or the reported direction and the drawn pose would disagree.
TEST_F(AvatarPoseTest, WithoutABoneNodeDirectionDoesNothing) {
    // Destroyed immediately, since an ordinary deferred destroy could leave the node to be found
    // by the next call.
    Engine::Object::DestroyImmediate(Node("bone")->gameObject());
    avatar->SetDirection(AvatarDef::Direction::RightDown);
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::LeftDown);
    ExpectNear(avatar->GetScaleVec(), {1, 1, 0.4f}, "scale");
}

// Left and right variants under the bone root, one nested in the other.
struct VariantNodes {
    // The suffix of the name decides the behaviour: "@ld" nodes show while unturned and "@rd"
    // nodes while turned.
    Transform* left;
    Transform* right;
    Transform* nestedLeft;

    explicit VariantNodes(Avatar& avatar) {
        left = Child(avatar.BoneBody(), "body1@ld");
        right = Child(avatar.BoneBody(), "body1@rd");
        // Sits under the right variant, which is inactive while the avatar is unturned. It
        // switches correctly just when the search also goes through inactive parents.
        nestedLeft = Child(right, "skirt2@ld");
    }
    // Looks at each node's own flag and not at its effective visibility: unturned, the nested left
    // node has its flag on although its parent is off.
    void ExpectTurned(bool turned, const std::string& when) const {
        EXPECT_EQ(left->gameObject()->activeSelf(), !turned) << when;
        EXPECT_EQ(right->gameObject()->activeSelf(), turned) << when;
        EXPECT_EQ(nestedLeft->gameObject()->activeSelf(), !turned) << when;
    }
};

TEST_F(AvatarPoseTest, VariantsFollowTheYAngle) {
    VariantNodes nodes(*avatar);
    avatar->SetRotate(0, 180, 0);
    nodes.ExpectTurned(true, "rotated to 180");
    avatar->SetRotate(0, 180, 10);
    // Puts the node in a state that contradicts the angle. The next call changes z from 10 to 20
    // and keeps y at 180, so if the variants were applied on every call this mark would be wiped
    // out.
    nodes.left->gameObject()->SetActive(true);
    avatar->SetRotate(0, 180, 20);
    EXPECT_TRUE(nodes.left->gameObject()->activeSelf()) << "an unchanged y angle switches nothing";
    avatar->SetRotate(0, 0, 0);
    nodes.ExpectTurned(false, "rotated back");

    // Switches the variants directly while the y angle is still 0, so the switch does not depend
    // on a rotation.
    avatar->ApplyReverseItems(true);
    nodes.ExpectTurned(true, "reversed by hand");
    avatar->ApplyReverseItems(false);
    nodes.ExpectTurned(false, "unreversed by hand");
}

// Each flip adds half a turn: 0, 180, then 360, which reads as 0. The variants follow the angle,
// but the stored direction is left alone.
TEST_F(AvatarPoseTest, FlippingTwiceIsAFullTurnAndReadsUnturned) {
    VariantNodes nodes(*avatar);
    avatar->SetFlipY();
    EXPECT_EQ(avatar->GetRotateY(), 180.0f);
    nodes.ExpectTurned(true, "one flip");
    avatar->SetFlipY();
    EXPECT_EQ(avatar->GetRotateY(), 0.0f);
    nodes.ExpectTurned(false, "two flips");
    EXPECT_EQ(avatar->GetDirection(), AvatarDef::Direction::LeftDown) << "a flip is not a direction";
}

// Part hiding and variant switching both write the active flag of the same nodes. While the front
// hair is hidden, a turn must not touch its variants, or the right one would pop out from under
// the hat.
TEST_F(AvatarPoseTest, HiddenFrontHairKeepsItsVariantsWhileTheAvatarTurns) {
    ItemTemplate hair("C00001-A-001-hair01", pb::HAIR);
    Transform* hairBone = hair.Node("b_hair");
    Transform* front = hair.Node("hairF1@ld", hairBone);
    Transform* frontTurned = hair.Node("hairF1@rd", hairBone);
    Transform* back = hair.Node("hairB1@ld", hairBone);
    hair.Mesh("hairF1", front);
    hair.Mesh("hairB1", back);
    avatar->AttachItem(hair.Make());
    ItemTemplate hat("C00001-A-001-hairacc01", pb::HAIR_ACC, {static_cast<std::int32_t>(Tamsine::HidePart::HairF)});
    hat.Mesh("hairacc1", hat.Node("b_head"));
    avatar->AttachItem(hat.Make());
    ASSERT_FALSE(avatar->IsPartShown(Tamsine::HidePart::HairF));
    ASSERT_FALSE(front->gameObject()->activeSelf()) << "hidden by the hat";
    // Switched off by hand: the turn to the right would activate this variant if hidden hair were
    // not skipped.
    frontTurned->gameObject()->SetActive(false);

    avatar->SetDirection(AvatarDef::Direction::RightDown);
    EXPECT_FALSE(front->gameObject()->activeSelf());
    EXPECT_FALSE(frontTurned->gameObject()->activeSelf());
    EXPECT_FALSE(back->gameObject()->activeSelf()) << "the back hair is shown and switches";
}

// ---- Placement ----

TEST_F(AvatarPoseTest, PositionIsLocalAndReadsBackInBothSpaces) {
    GameObject* stage = GameObject::Create("Stage");
    stage->transform()->SetPosition({10, 0, 0});
    // False keeps the local values when reparenting, so the stage's offset is added in world
    // space: 10 + 1.5 = 11.5 on x.
    avatar->RootObject()->transform()->SetParent(stage->transform(), false);
    avatar->SetPosition(1.5f, 2, 3);
    ExpectNear(avatar->GetLocalPosition(), {1.5f, 2, 3}, "local");
    ExpectNear(avatar->GetPosition(), {11.5f, 2, 3}, "world");
}

// Reading takes the Euler angles in 0 to 360, rounds to whole degrees, turns 360 into 0 and
// negates z. For a z of 29.6 that is -29.6, then 330.4, then 330, then -330; a y of 359.8 rounds
// to 360 and reads 0.
TEST_F(AvatarPoseTest, RotationReadsBackInWholeDegreesWithZNegated) {
    struct Case {
        Vector3 set;
        Vector3 read;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},      {{0, 0, 30}, {0, 0, -330}},   {{0, 0, -30}, {0, 0, -30}},
        {{0, 90, 0}, {0, 90, 0}},    {{0, 180, 15}, {0, 180, -345}}, {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 29.6f}, {0, 0, -330}}, {{20, 0, 0}, {20, 0, 0}},
        // Nearest to a full turn reads as none.
        {{0, 359.8f, 0}, {0, 0, 0}},  {{0, 0, -359.8f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        avatar->SetRotate(c.set.x, c.set.y, c.set.z);
        const Vector3 read = avatar->GetRotateVec();
        const std::string what = "SetRotate" + c.set.ToString();
        // Exact comparison is fine here because the getters return whole numbers.
        EXPECT_EQ(read.x, c.read.x) << what;
        EXPECT_EQ(read.y, c.read.y) << what;
        EXPECT_EQ(read.z, c.read.z) << what;
        EXPECT_EQ(avatar->GetRotateY(), c.read.y) << what;
        EXPECT_EQ(avatar->GetRotateZ(), c.read.z) << what;
        // The rotation itself keeps its fraction; the rounding belongs to the getters alone.
        EXPECT_TRUE(avatar->GetRotate() == Engine::Quaternion::Euler(c.set.x, c.set.y, -c.set.z)) << what;
    }
    avatar->SetRotate(0, 0, 0);
    // Negating a z of 0 would give -0, which compares equal to 0 and would slip past the checks
    // above, so the sign bit is tested.
    EXPECT_FALSE(std::signbit(avatar->GetRotateZ())) << "no negative zero";
}

TEST_F(AvatarPoseTest, ScaleFormsKeepTheFacingDepth) {
    avatar->SetScale(2);
    ExpectNear(avatar->GetScaleVec(), {2, 2, 0.4f}, "one value");
    avatar->SetScale(2, 3);
    ExpectNear(avatar->GetScaleVec(), {2, 3, 0.4f}, "two values");
    // The z of 9 is dropped because depth encodes the facing; letting it through would replace the
    // 0.4 that turning mirrors.
    avatar->SetScale(2, 3, 9);
    ExpectNear(avatar->GetScaleVec(), {2, 3, 0.4f}, "three values ignore z");
    // With x 2 and y 3 the single value is x.
    EXPECT_EQ(avatar->GetScale(), 2.0f);
    avatar->SetDirection(AvatarDef::Direction::RightDown);
    avatar->SetScale(0.5f);
    ExpectNear(avatar->GetScaleVec(), {0.5f, 0.5f, -0.4f}, "turned");
}

TEST_F(AvatarPoseTest, HeadRotationReadsBackInTheHalfOpenRange) {
    struct Case {
        float set;
        float read;
    };
    // Whole turns are taken off until the angle lies within half a turn of zero: 200 - 360 = -160,
    // -190 + 360 = 170, and 720 reads as 0.
    const Case cases[] = {{-30, -30}, {200, -160}, {0, 0}, {179, 179}, {-190, 170}, {720, 0}};
    for (const Case& c : cases) {
        avatar->SetHeadRotateZ(c.set);
        EXPECT_NEAR(avatar->GetHeadRotateZ(), c.read, 1e-3f) << c.set;
        // Unlike the avatar's own rotation, the head's z angle goes in without a change of sign.
        EXPECT_TRUE(avatar->BoneHeadRoot()->localRotation() == Engine::Quaternion::Euler(0, 0, c.set)) << c.set;
    }
}

TEST_F(AvatarPoseTest, HeadAndEyeCentrePositionsAreWorldPositions) {
    avatar->SetPosition(2, 1, 0);
    ExpectNear(avatar->GetHeadPosition(), avatar->BoneHead()->position(), "head");
    // In the rig the head bone is 5.6 above the avatar's root and eye_root 7.0, so an avatar
    // placed at y 1 has them at 6.6 and 8.0.
    ExpectNear(avatar->GetHeadPosition(), {2, 1 + 5.6f, 0}, "head in the rig");
    ExpectNear(avatar->GetEyeCenterPosition(), {2, 1 + 7.0f, 0}, "eye_root");

    // Removing the node forces the fallback, where the eye centre is the head bone's position
    // instead of an error.
    Engine::Object::DestroyImmediate(avatar->BoneRoot()->Find("b_root/b_body/head/b_head/eye_root")->gameObject());
    ExpectNear(avatar->GetEyeCenterPosition(), avatar->GetHeadPosition(), "without eye_root: the head bone");
}

// The record holds what the getters report, not what was passed in: a z of 15 becomes -345 and a
// head angle of 200 becomes -160.
TEST_F(AvatarPoseTest, AvatarPositionRecordsThePlacement) {
    avatar->SetPosition(1.5f, -2, 7);
    avatar->SetScale(1.25f);
    avatar->SetRotate(0, 180, 15);
    avatar->SetHeadRotateZ(200);
    avatar->SetSortingOrderOffset(100);
    const Tamsine::Coord::ClientAvatarPosition position = avatar->GetAvatarPosition();
    EXPECT_FLOAT_EQ(position.Scale, 1.25f);
    EXPECT_FLOAT_EQ(position.X, 1.5f);
    EXPECT_FLOAT_EQ(position.Y, -2);
    EXPECT_EQ(position.RotateY, 180);
    EXPECT_EQ(position.RotateZ, -345);
    EXPECT_EQ(position.Offset, 100);
    EXPECT_NEAR(position.HeadRotateZ, -160, 1e-3f);
}

// ---- Face options ----

// A target bone made by hand, as attach hands one over.
struct EyeTarget {
    Transform* bone;
    Transform* left;
    Transform* right;

    explicit EyeTarget(Avatar& avatar) {
        bone = Child(avatar.BoneHead(), "b_eye_target");
        // Scale and depth are set to values that must survive: the bone stays at scale 1 while its
        // eyes are resized, and the eyes keep their z of 0.2 while they move apart.
        bone->SetLocalScale({1, 1, 1});
        left = Child(bone, "Leye");
        left->SetLocalPosition({0.3f, 0.1f, 0.2f});
        right = Child(bone, "Reye");
        right->SetLocalPosition({-0.3f, 0.1f, 0.2f});
        // Handed over last, when both eyes already exist at the positions that distance steps are
        // counted from.
        avatar.SetCustomFacePartsTarget(Face::EYE, bone);
    }
};

// One scale step is 0.05, one position step 0.025 and one distance step 0.01. So scale 2 gives 1 +
// 2 * 0.05 = 1.1, position 4 gives 4 * 0.025 = 0.1, and distance 3 puts the eyes at 0.33 and
// -0.33. Scale and distance go to the two eyes, position to the bone that holds them.
TEST_F(AvatarPoseTest, EyeStepsScaleMoveAndSpreadTheEyes) {
    EyeTarget eye(*avatar);
    struct Case {
        const char* name;
        std::int32_t scale, position, distance;
        float eyeScale;
        Vector3 bone, left, right;
    };
    // The order of rows matters: "scale -2" follows "scale 2" and still expects 0.9, which fails
    // if steps were added to the current scale.
    const Case cases[] = {
        {"none", 0, 0, 0, 1, {0, 0, 0}, {0.3f, 0.1f, 0.2f}, {-0.3f, 0.1f, 0.2f}},
        {"scale 2", 2, 0, 0, 1.1f, {0, 0, 0}, {0.3f, 0.1f, 0.2f}, {-0.3f, 0.1f, 0.2f}},
        {"scale -2", -2, 0, 0, 0.9f, {0, 0, 0}, {0.3f, 0.1f, 0.2f}, {-0.3f, 0.1f, 0.2f}},
        {"distance 3", 0, 0, 3, 1, {0, 0, 0}, {0.33f, 0.1f, 0.2f}, {-0.33f, 0.1f, 0.2f}},
        {"distance -5", 0, 0, -5, 1, {0, 0, 0}, {0.25f, 0.1f, 0.2f}, {-0.25f, 0.1f, 0.2f}},
        {"position 4", 0, 4, 0, 1, {0.1f, 0, 0}, {0.3f, 0.1f, 0.2f}, {-0.3f, 0.1f, 0.2f}},
        {"all", 2, -2, 3, 1.1f, {-0.05f, 0, 0}, {0.33f, 0.1f, 0.2f}, {-0.33f, 0.1f, 0.2f}},
    };
    for (const Case& c : cases) {
        avatar->SetCustomEyeScale(c.scale);
        avatar->SetCustomEyePositionY(c.position);
        avatar->SetCustomEyeDistance(c.distance);
        ExpectNear(eye.left->localScale(), {c.eyeScale, c.eyeScale, 1}, std::string(c.name) + ": left scale");
        ExpectNear(eye.right->localScale(), {c.eyeScale, c.eyeScale, 1}, std::string(c.name) + ": right scale");
        ExpectNear(eye.bone->localScale(), {1, 1, 1}, std::string(c.name) + ": the bone keeps its scale");
        ExpectNear(eye.bone->localPosition(), c.bone, std::string(c.name) + ": bone");
        ExpectNear(eye.left->localPosition(), c.left, std::string(c.name) + ": left");
        ExpectNear(eye.right->localPosition(), c.right, std::string(c.name) + ": right");
        // Offsets are stored in the order scale, position, distance; the tests for single parts
        // use index 1 for position.
        const std::array<std::int32_t, 3> offsets{c.scale, c.position, c.distance};
        EXPECT_EQ(avatar->GetFacePartsOffset(Face::EYE), offsets) << c.name;
    }
}

// The setters are named for y, but the step moves the bone along its local x, again by 0.025: -4
// gives -0.1, 2 gives 0.05 and 3 gives 0.075.
TEST_F(AvatarPoseTest, PositionStepsMoveEachPartsBoneAlongX) {
    struct Case {
        Face type;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Avatar&, std::int32_t);
        std::int32_t step;
        float x;
    };
    const Case cases[] = {
        {Face::NOSE, [](Avatar& a, std::int32_t step) { a.SetCustomNosePositionY(step); }, -4, -0.1f},
        {Face::EYEBROW, [](Avatar& a, std::int32_t step) { a.SetCustomEyebrowPositionY(step); }, 2, 0.05f},
        {Face::LIP, [](Avatar& a, std::int32_t step) { a.SetCustomLipPositionY(step); }, 3, 0.075f},
    };
    for (const Case& c : cases) {
        Transform* bone = Child(avatar->BoneHead(), "b_face_target");
        // Starts far from the origin and at double size. The target is brought to the part's own
        // scale when it is set, and the step then writes an absolute position, 0.05 and not 5.05.
        bone->SetLocalPosition({5, 6, 7});
        bone->SetLocalScale({2, 2, 2});
        avatar->SetCustomFacePartsTarget(c.type, bone);
        ExpectNear(bone->localScale(), {1, 1, 1}, "the target takes the part's scale");
        c.set(*avatar, c.step);
        ExpectNear(bone->localPosition(), {c.x, 0, 0}, "step " + std::to_string(c.step));
        EXPECT_EQ(avatar->GetFacePartsOffset(c.type)[1], c.step);
        EXPECT_EQ(avatar->GetFacePartsOffset(c.type)[0], 0);
    }
}

// Setting a step records it even when no such part is worn; attaching the part finds its target
// bone and applies what was recorded. Detaching clears the target but not the steps.
TEST_F(AvatarPoseTest, StepsWithoutAWornPartWaitForIt) {
    avatar->SetCustomNosePositionY(-4);
    avatar->SetCustomEyeScale(2);
    avatar->SetCustomEyeDistance(3);
    avatar->AttachItem(FacePartItem("C00001-A-001-nose01", pb::NOSE, "nose1"));
    avatar->AttachItem(EyeItem());
    ASSERT_EQ(avatar->AttachItemList().size(), 2u);
    // Items are listed in the order they were attached: the nose first, then the eye.
    Transform* nose = avatar->AttachItemList()[0]->RootBone()->transform();
    Transform* eye = avatar->AttachItemList()[1]->RootBone()->transform();
    EXPECT_EQ(avatar->CustomFaceParts(Face::NOSE).targetBone.Get(), nose);
    ExpectNear(nose->localPosition(), {-0.1f, 0, 0}, "nose");
    ExpectNear(eye->Find("Leye")->localScale(), {1.1f, 1.1f, 1}, "eye scale");
    // The offset is added to the item's own 0.3, so each eye item keeps its own spacing and just
    // gains the 0.03 of three steps.
    ExpectNear(eye->Find("Leye")->localPosition(), {0.33f, 0.1f, 0}, "left eye from its own position");
    ExpectNear(eye->Find("Reye")->localPosition(), {-0.33f, 0.1f, 0}, "right eye from its own position");

    avatar->DetachItem(avatar->AttachItemList()[0].get());
    EXPECT_EQ(avatar->CustomFaceParts(Face::NOSE).targetBone.Get(), nullptr);
    avatar->SetCustomNosePositionY(2);
    EXPECT_EQ(avatar->GetFacePartsOffset(Face::NOSE)[1], 2) << "kept without a target";
}

// A face accessory on the eye bone has to stay over the eyes, so it takes their position and size.
// With "Leye" and "Reye" nodes the size goes to those; without them it goes to the bone itself,
// never to both, which would apply it twice.
TEST_F(AvatarPoseTest, EyeshadowFollowsTheEyesPositionAndSizeButNotTheirDistance) {
    avatar->AttachItem(EyeItem());
    avatar->AttachItem(EyeShadowItem("C00001-A-001-faceacc01", true));
    avatar->AttachItem(EyeShadowItem("C00001-A-001-faceacc02", false));
    ASSERT_EQ(avatar->AttachItemList().size(), 3u);
    // The bones left the item roots for the body's "b_eye"; find them there.
    std::vector<Transform*> bones;
    // The search meets the body's own "b_eye" before the item bones parented below it. Those
    // follow in the order of attachment: eye, eyeshadow, patch.
    for (Transform* child : Avatar::FindChildNode(avatar->BoneRoot(), "b_eye")->children())
        if (child->gameObject()->name() == "b_eye") bones.push_back(child);
    ASSERT_EQ(bones.size(), 3u);
    Transform* shadowBone = bones[1];
    Transform* patchBone = bones[2];

    avatar->SetCustomEyeScale(-2);
    avatar->SetCustomEyePositionY(4);
    avatar->SetCustomEyeDistance(3);
    ExpectNear(shadowBone->localPosition(), {0.1f, 0, 0}, "eyeshadow moves with the eye");
    ExpectNear(shadowBone->Find("Leye")->localScale(), {0.9f, 0.9f, 1}, "its eyes take the eye size");
    ExpectNear(shadowBone->Find("Leye")->localPosition(), {0, 0, 0}, "but not the distance");
    ExpectNear(shadowBone->localScale(), {1, 1, 1}, "a bone with eyes keeps its own scale");
    ExpectNear(patchBone->localScale(), {0.9f, 0.9f, 1}, "a bone without eyes takes the size itself");
    ExpectNear(patchBone->localPosition(), {0.1f, 0, 0}, "patch");

    // Attached after the options were set, it takes them at once.
    avatar->AttachItem(EyeShadowItem("C00001-A-001-faceacc03", false));
    Transform* late = nullptr;
    for (Transform* child : Avatar::FindChildNode(avatar->BoneRoot(), "b_eye")->children())
        if (child->gameObject()->name() == "b_eye") late = child;
    ASSERT_NE(late, nullptr);
    ExpectNear(late->localScale(), {0.9f, 0.9f, 1}, "late patch size");
    ExpectNear(late->localPosition(), {0.1f, 0, 0}, "late patch position");
}

TEST_F(AvatarPoseTest, HeadScaleStepsScaleTheHeadAndShiftItForSmallerHeads) {
    // Taken before any step, as the shift is counted from here. The final case of step 0 must land
    // exactly on it again.
    const Vector3 home = avatar->BoneHeadRoot()->localPosition();
    struct Case {
        std::int32_t step;
        float scale;
        float dx;
    };
    const Case cases[] = {{-2, 0.84f, -0.02f}, {3, 1.24f, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        avatar->SetCustomHeadScale(c.step);
        ExpectNear(avatar->BoneHeadRoot()->localScale(), {c.scale, c.scale, 1}, "scale " + std::to_string(c.step));
        ExpectNear(avatar->BoneHeadRoot()->localPosition(), {home.x + c.dx, home.y, home.z},
                   "position " + std::to_string(c.step));
        EXPECT_EQ(avatar->HeadScale(), c.step);
    }
}

TEST_F(AvatarPoseTest, HairBrightnessAndEyeTintReachTheirMeshesNowAndLater) {
    ItemTemplate hair("C00001-A-001-hair01", pb::HAIR);
    Transform* hairBone = hair.Node("b_hair");
    auto* front = hair.Mesh("hairF1", hairBone);
    auto* back = hair.Mesh("hairB1", hairBone);
    // Hangs on the same hair bone but is not named as front or back hair, so brightness must pass
    // it by.
    auto* other = hair.Mesh("ribbon1", hairBone);
    avatar->AttachItem(hair.Make());
    avatar->SetCustomHairBrightness(3);
    avatar->SetCustomColorTint(2);
    EXPECT_EQ(front->material()->GetInt("_Brightness"), 3);
    EXPECT_EQ(back->material()->GetInt("_Brightness"), 3);
    EXPECT_EQ(other->sharedMaterial()->GetInt("_Brightness"), 0) << "only the front and back hair";
    EXPECT_EQ(avatar->HairBrightness(), 3);

    // The tint of 2 was set while no eye was worn, so the new item has to pick it up when it is
    // attached; the change to -1 then tests an eye already worn.
    avatar->AttachItem(EyeItem());
    const AvatarItem& eye = *avatar->AttachItemList().back();
    for (const auto& renderer : eye.CachedRenderers())
        EXPECT_EQ(renderer->material()->GetInt("_ColorTint"), 2) << renderer->gameObject()->name();
    avatar->SetCustomColorTint(-1);
    for (const auto& renderer : eye.CachedRenderers())
        EXPECT_EQ(renderer->material()->GetInt("_ColorTint"), -1) << renderer->gameObject()->name();
    EXPECT_EQ(avatar->ColorTint(), -1);
}

TEST_F(AvatarPoseTest, FaceParamRoundTripsAndNoneChangesNothing) {
    EyeTarget eye(*avatar);
    // Numbers with differing signs reveal swapped fields. The checks below follow three of them:
    // eye scale 2 gives 1.1, eye position -1 gives -0.025 and head step -2 gives 0.84.
    const Tamsine::Coord::FaceParam param({2, -1, 3}, 4, -4, 1, true, 2, -2, 5);
    avatar->SetFaceParam(&param);
    EXPECT_EQ(avatar->GetFaceParam(), param);
    EXPECT_TRUE(avatar->IsEyebrowOnHair());
    ExpectNear(eye.left->localScale(), {1.1f, 1.1f, 1}, "applied, not only stored");
    ExpectNear(eye.bone->localPosition(), {-0.025f, 0, 0}, "eye position");
    ExpectNear(avatar->BoneHeadRoot()->localScale(), {0.84f, 0.84f, 1}, "head");

    // Null means there is no record to apply, which differs from a default record: the current
    // options stay in place.
    avatar->SetFaceParam(nullptr);
    EXPECT_EQ(avatar->GetFaceParam(), param);

    // The eyebrows-over-hair flag is stored; their drawing order follows at the next offset.
    const Tamsine::Coord::FaceParam under({0, 0, 0}, 0, 0, 0, false, 0, 0, 0);
    // Clears the flag before the eyebrow is attached, so the order noted below is the one beneath
    // the hair.
    avatar->SetFaceParam(&under);
    avatar->AttachItem(FacePartItem("C00001-A-001-brow01", pb::EYEBROW, "eyebrow1"));
    const auto& brow = avatar->AttachItemList().back()->CachedRenderers().front();
    const int order = brow->sortingOrder();
    avatar->SetFaceParam(&param);
    EXPECT_EQ(brow->sortingOrder(), order);
    // The offset is set to 0 purely to have the drawing orders worked out again; this is when the
    // flag takes effect and lifts the eyebrow by 70.
    avatar->SetSortingOrderOffset(0);
    EXPECT_EQ(brow->sortingOrder(), order + 70);
    const Tamsine::Coord::FaceParam none;
    // A default record does reset the face: the eye returns from its spread position to x 0.3.
    avatar->SetFaceParam(&none);
    EXPECT_EQ(avatar->GetFaceParam(), none);
    ExpectNear(eye.left->localPosition(), {0.3f, 0.1f, 0.2f}, "reset");
}

// A post's face record at the int32 extremes draws as the editor's bounds would: eyes, head and
// nose stay in the face, with one warning.
TEST_F(AvatarPoseTest, FaceParamAtTheInt32ExtremesDrawsAtTheEditorsBounds) {
    using Tamsine::Coord::FaceParam;
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t step;
        FaceParam drawn;
        float eyeScale;
        float eyeX;
        float headScale;
        float noseX;
    };
    // The drawn values show the limits: 10 steps either way for most options, 5 for the head and
    // 11 for the last one. The sizes follow from those: eye scale 1 + 10 * 0.05 = 1.5, eye x 0.3 +
    // 10 * 0.01 = 0.4, head 1 + 5 * 0.08 = 1.4 and nose 10 * 0.025 = 0.25.
    const Case cases[] = {
        {top, FaceParam({10, 10, 10}, 10, 10, 10, false, 10, 5, 11), 1.5f, 0.4f, 1.4f, 0.25f},
        {bottom, FaceParam({-10, -10, -10}, -10, -10, -10, false, -10, -5, -11), 0.5f, 0.2f, 0.6f, -0.25f},
    };
    EyeTarget eye(*avatar);
    avatar->AttachItem(FacePartItem("C00001-A-001-nose01", pb::NOSE, "nose"));
    Transform* nose = avatar->CustomFaceParts(Face::NOSE).targetBone.Get();
    ASSERT_NE(nose, nullptr);
    for (const Case& c : cases) {
        // Created anew for each case so that the count starts from zero. All nine numbers in the
        // record are out of range, yet one warning is expected for the whole record.
        Engine::Testing::LogCapture log;
        const std::int32_t s = c.step;
        const FaceParam wire({s, s, s}, s, s, s, false, s, s, s);
        avatar->SetFaceParam(&wire);
        // The getter returns the limited values, so the extremes are not kept anywhere that a
        // later read would find them.
        EXPECT_EQ(avatar->GetFaceParam(), c.drawn) << s;
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u) << s;
        ExpectNear(eye.left->localScale(), {c.eyeScale, c.eyeScale, 1}, "eye scale");
        EXPECT_NEAR(eye.left->localPosition().x, c.eyeX, Tolerance) << "eye distance " << s;
        ExpectNear(avatar->BoneHeadRoot()->localScale(), {c.headScale, c.headScale, 1}, "head scale");
        EXPECT_NEAR(nose->localPosition().x, c.noseX, Tolerance) << "nose " << s;
    }
}

// MAX stands for "not an adjustable face part". It is no valid key for the stored offsets, and
// asking for them with it throws.
TEST_F(AvatarPoseTest, CategoriesMapToFaceParts) {
    struct Case {
        pb::ItemCategory category;
        Face type;
    };
    const Case cases[] = {{pb::EYE, Face::EYE},   {pb::EYEBROW, Face::EYEBROW}, {pb::NOSE, Face::NOSE},
                          {pb::LIP, Face::LIP},   {pb::HAIR, Face::MAX},        {pb::SKIN, Face::MAX},
                          {pb::FACELINE, Face::MAX}, {pb::ITEM_CATEGORY_NONE, Face::MAX}};
    for (const Case& c : cases) EXPECT_EQ(Avatar::ToCustomFacePartsType(c.category), c.type) << c.category;
    EXPECT_THROW(avatar->GetFacePartsOffset(Face::MAX), Engine::ArgumentOutOfRangeException);
}

// ---- Node search ----

TEST(AvatarNodeSearchTest, DepthFirstWithTheRootExcluded) {
    // This test has no fixture, so it brings its own clock before creating objects.
    Engine::TestClock clock;
    // root ─ a ─ a1 ─ target
    //      │    └ eye_x
    //      └ target ─ b1
    Transform* root = GameObject::Create("target")->transform();
    Transform* a = Child(root, "a");
    Transform* a1 = Child(a, "a1");
    Transform* deep = Child(a1, "target");
    Transform* eye = Child(a, "eye_x");
    Transform* shallow = Child(root, "target");
    Child(shallow, "b1");

    struct Case {
        const char* name;
        bool contain;
        Transform* found;
    };
    const Case cases[] = {
        {"target", false, deep},  // a's subtree comes before the later sibling
        {"a1", false, a1},
        {"eye", false, nullptr},
        {"eye", true, eye},
        {"1", true, a1},
        {"missing", true, nullptr},
    };
    for (const Case& c : cases) {
        // Starts as a non-null node, so a failed search has to overwrite it with null rather than
        // leave the caller's old value in place.
        Transform* node = root;
        EXPECT_EQ(Avatar::TryFindChildNode(root, c.name, node, c.contain), c.found != nullptr) << c.name;
        EXPECT_EQ(node, c.found) << c.name;
        EXPECT_EQ(Avatar::FindChildNode(root, c.name, c.contain), c.found) << c.name;
    }
    Transform* node = root;
    // A null starting point is an ordinary miss: the result is false and the output is cleared.
    EXPECT_FALSE(Avatar::TryFindChildNode(nullptr, "a", node));
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(Avatar::FindChildNode(deep, "target"), nullptr) << "a leaf has nothing below it";
}

}  // namespace AvatarPoseTesting

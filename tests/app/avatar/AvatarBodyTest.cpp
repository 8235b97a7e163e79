/*
 * Checks the avatar's standard body in three ways: as a tree of named nodes, as a set of wired
 * components, and as a drawn picture probed for colour. Each test starts from a body newly
 * instantiated from the registered template, and path helpers walk from its transform to the node
 * under test. Colours are read from a rig snapshot and compared, with a small tolerance, against
 * the constants below. The last two tests build a further body, to show that bodies share sprites
 * but not nodes and that a destroyed texture is replaced.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarDef.h"
#include "app/avatar/RigSnapshot.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/BoneFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace AvatarBodyTesting {

using Engine::Color32;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Tamsine::AvatarBody;
using Tamsine::RigSnapshot;

// The four greys are 237, 204, 173 and 143. Neighbours differ by at least 30, so the tolerance of
// 2 in NearBody cannot mistake one band for the next.
const Color32 Fill{0xED, 0xED, 0xED, 255};
const Color32 BandInner{0xCC, 0xCC, 0xCC, 255};
const Color32 BandOuter{0xAD, 0xAD, 0xAD, 255};
const Color32 Outline{0x8F, 0x8F, 0x8F, 255};
// Black at 102 of 255, or 40 percent. A probe matches it just where no opaque part covers the
// shadow.
const Color32 Shadow{0, 0, 0, 102};
const Color32 Clear{0, 0, 0, 0};

std::string DescribeBody(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

::testing::AssertionResult NearBody(std::optional<Color32> got, Color32 want) {
    // An empty optional fails even when Clear is wanted, so a transparent probe must still hit a
    // real pixel of the picture.
    if (!got) return ::testing::AssertionFailure() << "outside the picture";
    // A channel may be off by 2 but not by 3: for Fill's 237, the values 235 to 239 pass.
    auto off = [](int a, int b) { return std::abs(a - b) > 2; };
    if (off(got->r, want.r) || off(got->g, want.g) || off(got->b, want.b) || off(got->a, want.a))
        return ::testing::AssertionFailure() << "got " << DescribeBody(*got) << ", want " << DescribeBody(want);
    return ::testing::AssertionSuccess();
}

// The path of a node below the avatar node, "/"-joined.
std::string PathBelow(const Transform* avatar, const Transform* node) {
    // Walks up from the node and puts each name in front, so b_head and then head give
    // "head/b_head". The avatar's own name is left out; the avatar itself, or a null node, gives
    // an empty path.
    std::string path;
    for (const Transform* at = node; at && at != avatar; at = at->parent())
        path = at->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Follows the path one segment at a time and gives null as soon as one is missing. For
// "mesh/left_down" the segments are [0, 4) and [5, 14); the next start, 15, is past the size of 14
// and ends the loop.
Transform* FindPath(Transform* avatar, std::string_view path) {
    Transform* at = avatar;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        // The last segment has no slash after it, so find gives npos. Without the min, end + 1
        // would wrap to 0 and the walk would start again.
        const std::size_t end = std::min(path.find('/', start), path.size());
        at = at->Find(path.substr(start, end - start));
        start = end + 1;
    }
    return at;
}

// Depth first: a child is compared before its own subtree, and that subtree before the next
// sibling, so the first match in this order wins among equal names. The root's own name is not
// compared.
Transform* FindBelow(Transform* root, std::string_view name) {
    for (Transform* child : root->children()) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

class AvatarBodyTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    GameObject* body = nullptr;

    void SetUp() override {
        // Comes before Load, which looks the template up by its path.
        AvatarBody::Register();
        body = Engine::Template<GameObject>::Load(std::string(AvatarBody::Path)).Instantiate();
    }
};

// Positions are in world space, so a wrong offset on one bone also shows in the bones below it.
// The left side has positive x.
TEST_F(AvatarBodyTest, TheTreeHasEveryBoneWhereTheRigPutsIt) {
    struct Case {
        const char* path;
        Vector2 world;
    };
    const Case cases[] = {
        {"bone/b_root", {0, 3.2f}},
        {"bone/b_root/b_body", {0, 3.2f}},
        {"bone/b_root/b_body/head", {0, 5.6f}},
        {"bone/b_root/b_body/head/b_head", {0, 5.6f}},
        {"bone/b_root/b_body/head/b_head/b_face", {0, 6.6f}},
        {"bone/b_root/b_body/head/b_head/b_eye", {0, 7.0f}},
        {"bone/b_root/b_body/head/b_head/eye_root", {0, 7.0f}},
        {"bone/b_root/b_body/head/b_head/b_hair", {0, 7.4f}},
        {"bone/b_root/b_body/head/b_head/head_outline_mask", {0, 5.6f}},
        {"bone/b_root/b_body/b_uparmL/b_armL/b_handL", {1.35f, 3.6f}},
        {"bone/b_root/b_body/b_uparmR/b_armR/b_handR", {-1.35f, 3.6f}},
        {"bone/b_root/b_body/b_uparmL/b_armL", {1.15f, 4.5f}},
        {"bone/b_root/b_legL/b_footL", {0.45f, 0.5f}},
        {"bone/b_root/b_legR/b_footR", {-0.45f, 0.5f}},
        {"mesh/left_down/head", {0, 5.6f}},
        {"mesh/left_down/footR", {-0.45f, 0.5f}},
        {"mesh/left_down/shadow", {0, 0}},
        {"items", {0, 0}},
    };
    for (const Case& c : cases) {
        Transform* node = FindPath(body->transform(), c.path);
        // Fatal, since the checks below dereference the node.
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_NEAR(node->position().x, c.world.x, 1e-5f) << c.path;
        EXPECT_NEAR(node->position().y, c.world.y, 1e-5f) << c.path;
        EXPECT_EQ(node->localRotation(), Engine::Quaternion::identity()) << c.path;
        EXPECT_EQ(node->localScale(), Engine::Vector3::one()) << c.path;
    }
    // Every bone an item may carry is on the body, and the items root starts empty.
    for (std::string_view bone : Tamsine::AvatarDef::BoneNameList)
        EXPECT_NE(FindBelow(FindPath(body->transform(), "bone"), bone), nullptr) << bone;
    EXPECT_EQ(FindPath(body->transform(), "items")->childCount(), 0u);
    // These are the bone, mesh and items roots that the paths above start from; a fourth child
    // would fail.
    EXPECT_EQ(body->transform()->childCount(), 3u);
}

TEST_F(AvatarBodyTest, MeshesCarryTheirRenderersOrdersAndBones) {
    Transform* leftDown = FindPath(body->transform(), "mesh/left_down");
    // Fatal, because the loop uses the child index to read BodyMeshNameList.
    ASSERT_EQ(leftDown->childCount(), Tamsine::AvatarDef::BodyMeshNameList.size());
    for (std::size_t i = 0; i < leftDown->childCount(); ++i) {
        Transform* mesh = leftDown->GetChild(i);
        const std::string& name = mesh->gameObject()->name();
        // The children must come in the list's order, not merely bear the same names.
        EXPECT_EQ(name, Tamsine::AvatarDef::BodyMeshNameList[i]);
        auto* renderer = mesh->gameObject()->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        EXPECT_TRUE(renderer->sprite()) << name;
        EXPECT_EQ(renderer->sortingOrder(), Tamsine::AvatarDef::GetMeshSortingOrder(name)) << name;
        auto* follower = mesh->gameObject()->GetComponent<Engine::BoneFollower>();
        // The shadow has no bone to follow; skipping the rest keeps its null follower from being
        // dereferenced.
        if (name == "shadow") {
            EXPECT_EQ(follower, nullptr);
            continue;
        }
        ASSERT_NE(follower, nullptr) << name;
        ASSERT_NE(follower->bone(), nullptr) << name;
        // The mesh handL, for example, must follow b_handL.
        EXPECT_EQ(follower->bone()->gameObject()->name(), "b_" + name) << name;
    }
    // The default head outline mask has the head's own picture.
    auto* mask = body->transform()->Find("bone")->GetComponentInChildren<Engine::SpriteMask>(true);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(PathBelow(body->transform(), mask->transform()), "bone/b_root/b_body/head/b_head/head_outline_mask");
    EXPECT_EQ(mask->sprite(), leftDown->Find("head")->gameObject()->GetComponent<Engine::SpriteRenderer>()->sprite());
}

// Points are in world units near the bones checked above: the left hand probe lies 0.15 below
// b_handL. The two band probes, at x 1.6 and 1.5, are only 0.1 apart, so a small change to the
// head's shape can move them off their colour.
TEST_F(AvatarBodyTest, ProbesOfTheBarePicture) {
    struct Probe {
        const char* what;
        Vector2 at;
        Color32 want;
    };
    const Probe probes[] = {
        {"head centre", {0, 7.2f}, Fill},
        {"torso", {0, 4.4f}, Fill},
        {"left hand", {1.35f, 3.45f}, Fill},
        {"right hand", {-1.35f, 3.45f}, Fill},
        {"left leg", {0.4f, 1.9f}, Fill},
        {"right leg", {-0.4f, 1.9f}, Fill},
        {"upper arm", {1.0f, 4.9f}, Fill},
        {"head top outline", {0, 8.78f}, Outline},
        // The shade bands lie on the outer side only.
        {"head outer band", {1.6f, 7.2f}, BandOuter},
        {"head inner band", {1.5f, 7.2f}, BandInner},
        {"head inner side", {-1.5f, 7.2f}, Fill},
        {"torso band", {0.8f, 4.4f}, BandOuter},
        {"shadow between the feet", {0, 0}, Shadow},
        {"beside the head", {2.2f, 7.2f}, Clear},
        {"above the head", {0, 9.2f}, Clear},
    };
    RigSnapshot picture = RigSnapshot::Take({});
    for (const Probe& p : probes) EXPECT_TRUE(NearBody(picture.At(p.at), p.want)) << p.what;
}

TEST_F(AvatarBodyTest, MeshesFollowAMovedBone) {
    Transform* hand = FindPath(body->transform(), "bone/b_root/b_body/b_uparmL/b_armL/b_handL");
    Transform* handMesh = FindPath(body->transform(), "mesh/left_down/handL");
    hand->SetLocalPosition(hand->localPosition() + Engine::Vector3(0.5f, 0, 0));
    // The mesh is not a child of the bone, so it takes a frame for the follower to carry the move
    // over: 1.35 + 0.5 = 1.85.
    clock.Advance();
    EXPECT_NEAR(handMesh->position().x, 1.85f, 1e-5f);
    RigSnapshot picture = RigSnapshot::Take({});
    // The left hand probe of the bare picture, shifted by the same 0.5.
    EXPECT_TRUE(NearBody(picture.At({1.85f, 3.45f}), Fill));
    // Bodies share their pictures, not their nodes.
    GameObject* other = AvatarBody::Build(nullptr);
    EXPECT_NE(other, body);
    EXPECT_EQ(FindPath(other->transform(), "mesh/left_down/head")->gameObject()->GetComponent<Engine::SpriteRenderer>()->sprite(),
              FindPath(body->transform(), "mesh/left_down/head")->gameObject()->GetComponent<Engine::SpriteRenderer>()->sprite());
}

TEST_F(AvatarBodyTest, ABodyMadeAfterItsPictureWasDestroyedGetsAFreshOne) {
    auto head = AvatarBody::MeshSprite("head");
    ASSERT_TRUE(head && head->texture());
    // Only the texture goes; the sprite is still held by head. A sprite that merely exists is
    // therefore no proof that it can be drawn, and Build has to replace it.
    Engine::Object::DestroyImmediate(head->texture());
    GameObject* next = AvatarBody::Build(nullptr);
    auto* renderer = FindPath(next->transform(), "mesh/left_down/head")->gameObject()->GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(renderer->sprite());
    // The old sprite without its texture would pass the check above, so the texture is checked as
    // well.
    EXPECT_NE(renderer->sprite()->texture(), nullptr);
}

}  // namespace AvatarBodyTesting

/*
 * Runs an assembled avatar through attaching, detaching, reordering, colouring and hiding items,
 * and checks drawing orders, node activity, materials and ownership. Each test starts from a
 * freshly built and initialised body. Items are put together as small node trees whose bone and
 * mesh names steer the avatar's behaviour, then wrapped and handed over with AttachItem. Tests
 * keep raw pointers to the nodes and renderers they made, since attaching moves those same objects
 * onto the rig. Destruction is checked after the test clock has been advanced, while changes to
 * the list of worn items are visible at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarDef.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/AvatarShaders.h"
#include "app/avatar/MultiTexture.h"
#include "engine/core/TestClock.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace AvatarAssemblyTesting {

using Engine::GameObject;
using Engine::SpriteRenderer;
using Engine::Transform;
using Tamsine::Avatar;
using Tamsine::AvatarDef;
using Tamsine::AvatarItem;
using Tamsine::HidePart;

// A loaded item in the making: a root with a configuration, bones and meshes under it.
struct ItemBuilder {
    // The builder holds plain pointers, so a copy of it refers to the same node tree. Build passes
    // the root to an AvatarItem; the pointers kept here stay usable just as long as that item's
    // nodes exist.
    GameObject* root;
    Tamsine::AvatarItemConfiguration* config;
    std::string id;
    pb::ItemCategory category;

    // The root is named from the member id, not from the parameter, which has already been moved
    // from by the time the body runs.
    ItemBuilder(std::string itemId, pb::ItemCategory itemCategory) : id(std::move(itemId)), category(itemCategory) {
        root = GameObject::Create(id);
        config = root->AddComponent<Tamsine::AvatarItemConfiguration>();
        config->itemCategory = category;
    }
    // Without a parent the node goes straight under the item's root, which is where the tests put
    // the bones.
    GameObject* Node(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, (parent ? parent : root)->transform());
    }
    // Gives the renderer a real sprite, the body's, so a test needs to set one only where it has
    // to tell sprites apart.
    SpriteRenderer* Mesh(const std::string& name, GameObject* parent = nullptr) {
        auto* renderer = Node(name, parent)->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Tamsine::AvatarBody::MeshSprite("body"));
        return renderer;
    }
    // Call this after the meshes, configuration and extra components are in place. The AvatarItem
    // makes its material copies while it is constructed: the cached count is already 1 before any
    // attach in the test of refused items.
    std::unique_ptr<AvatarItem> Build() { return std::make_unique<AvatarItem>(root, id, category); }
};

// Shared fixture. The clock member is constructed before SetUp runs, so it exists before the body
// is built, and the tests step frames through it by hand.
class AvatarAssemblyTest : public ::testing::Test {
protected:
    // The shaders are registered before the body is built and Init runs, because Init leaves the
    // body on the thumbnail shader, looked up by name in the first test.
    void SetUp() override {
        Tamsine::AvatarShaders::Register();
        GameObject* body = Tamsine::AvatarBody::Build(nullptr);
        avatar = body->AddComponent<Avatar>();
        avatar->Init();
        avatar->SetSafeActive(true);
    }

    // Looks below the whole avatar, including bones lent by worn items. With contain left false
    // the name has to match in full, so "b_armL" does not return "b_armL_part1".
    Transform* Find(std::string_view name, bool contain = false) {
        return Avatar::FindChildNode(avatar->transform(), name, contain);
    }
    // Searches in two steps, below the LEFT_DOWN node of the mesh root, so that the result is a
    // mesh of the body and not a node found elsewhere on the avatar. Gives null when the name is
    // unknown.
    GameObject* BodyMesh(std::string_view name) {
        Transform* leftDown = Avatar::FindChildNode(avatar->MeshRoot(), AvatarDef::LEFT_DOWN);
        Transform* mesh = Avatar::FindChildNode(leftDown, name);
        return mesh ? mesh->gameObject() : nullptr;
    }
    // The name must be one the body has, since the result of BodyMesh is used here without a null
    // check.
    SpriteRenderer* BodyRenderer(std::string_view name) { return BodyMesh(name)->GetComponent<SpriteRenderer>(); }
    // Returns ids in list order, which is also the stacking order: among items of equal priority
    // the later one is drawn in front.
    std::vector<std::string> Attached() const {
        std::vector<std::string> ids;
        for (const auto& item : avatar->AttachItemList()) ids.push_back(item->ItemId());
        return ids;
    }
    // A dress-like item with one mesh under one bone.
    std::unique_ptr<AvatarItem> Simple(const std::string& id, pb::ItemCategory category, const std::string& mesh,
                                       const std::string& bone = "b_body") {
        ItemBuilder item(id, category);
        item.Mesh(mesh, item.Node(bone));
        return item.Build();
    }

    Engine::TestClock clock;
    Avatar* avatar = nullptr;
};

// Pins the state right after Init, which the other tests build on: head at order 500, one shared
// body material, the default outline mask present, and no item mask until a face line brings one.
// The shadow stays off the body's shader.
TEST_F(AvatarAssemblyTest, InitFindsTheRigAndOrdersTheBody) {
    ASSERT_NE(avatar->BoneRoot(), nullptr);
    EXPECT_EQ(avatar->BoneHeadRoot()->gameObject()->name(), "head");
    EXPECT_EQ(avatar->BoneHead()->gameObject()->name(), "b_head");
    EXPECT_EQ(avatar->BoneBody()->gameObject()->name(), "b_body");
    EXPECT_EQ(avatar->BoneBodyRoot()->gameObject()->name(), "b_root");
    EXPECT_EQ(avatar->ItemsRoot()->gameObject()->name(), "items");
    ASSERT_NE(avatar->DefaultHeadOutlineMask(), nullptr);
    EXPECT_EQ(avatar->HeadOutlineMask(), nullptr);
    EXPECT_EQ(avatar->CurrentShader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME);
    EXPECT_EQ(BodyRenderer("head")->sharedMaterial()->shader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME);
    EXPECT_EQ(BodyRenderer("head")->sortingOrder(), 500);
    EXPECT_EQ(avatar->BodyMaterialCount(), 1u) << "one material shared by the body";
    EXPECT_NE(BodyRenderer("shadow")->sharedMaterial()->shader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME);
}

// Drawing orders of the examples the rig is built around.
TEST_F(AvatarAssemblyTest, DressAndFrontBodyShareTheDressGroup) {
    // The "@color" mesh is created before the plain one yet must end one above it, 866 against
    // 865, so the order comes from the names and not from creation order.
    ItemBuilder dress("C00001-A-001-dress01", pb::DRESS);
    GameObject* bone = dress.Node("b_body");
    SpriteRenderer* colour = dress.Mesh("dressF1@color", bone);
    SpriteRenderer* plain = dress.Mesh("dressF1", bone);
    avatar->AttachItem(dress.Build());
    SpriteRenderer* front = nullptr;
    {
        ItemBuilder frontBody("C00001-A-001-front01", pb::FRONT_BODY);
        front = frontBody.Mesh("dressF2", frontBody.Node("b_body"));
        avatar->AttachItem(frontBody.Build());
    }
    EXPECT_EQ(plain->sortingOrder(), 865);
    EXPECT_EQ(colour->sortingOrder(), 866);
    EXPECT_EQ(front->sortingOrder(), 871);

    // The offset is applied to what is already worn: 865 + 100 = 965 and 871 + 100 = 971. The
    // mask's range moves along with the head, from 501..739 to 601..839, so it still begins one
    // above the head at 600.
    avatar->SetSortingOrderOffset(100);
    EXPECT_EQ(plain->sortingOrder(), 965);
    EXPECT_EQ(front->sortingOrder(), 971);
    EXPECT_EQ(BodyRenderer("head")->sortingOrder(), 600);
    EXPECT_EQ(avatar->DefaultHeadOutlineMask()->backSortingOrder(), 601);
    EXPECT_EQ(avatar->DefaultHeadOutlineMask()->frontSortingOrder(), 839);
}

// Both meshes have the same name, category and bone, so only the position in the attach list can
// separate them: the first gets 870 and the second 871.
TEST_F(AvatarAssemblyTest, TheLaterOfTwoAccessoriesIsInFront) {
    ItemBuilder first("C00001-A-001-acc01", pb::BODY_ACC);
    SpriteRenderer* a = first.Mesh("dressF", first.Node("b_body"));
    avatar->AttachItem(first.Build());
    ItemBuilder second("C00001-A-001-acc02", pb::BODY_ACC);
    SpriteRenderer* b = second.Mesh("dressF", second.Node("b_body"));
    avatar->AttachItem(second.Build());
    EXPECT_EQ(Attached(), (std::vector<std::string>{"C00001-A-001-acc01", "C00001-A-001-acc02"})) << "accessories stack";
    EXPECT_EQ(b->sortingOrder(), a->sortingOrder() + 1);
    EXPECT_EQ(a->sortingOrder(), 860 + 10);

    avatar->ReorderAllItems({});
    EXPECT_EQ(b->sortingOrder(), a->sortingOrder() + 1) << "no ids: order kept, orders recomputed";
    const std::vector<std::string> swapped{"C00001-A-001-acc02", "C00001-A-001-acc01"};
    // Naming both ids sets the full list order. The accessory now listed last, acc01, moves in
    // front, which shows that the orders are recomputed and not just the list.
    avatar->ReorderAllItems(swapped);
    EXPECT_EQ(Attached(), swapped);
    EXPECT_EQ(a->sortingOrder(), b->sortingOrder() + 1);

    // Starts from acc02, acc01 and ends at acc01, acc02. With two items a swap and a move give the
    // same result, so this does not tell them apart. The next call names an id that is not worn
    // and must leave the list as it is.
    avatar->ChangeAttachOrder("C00001-A-001-acc02", "C00001-A-001-acc01");
    EXPECT_EQ(b->sortingOrder(), a->sortingOrder() + 1);
    avatar->ChangeAttachOrder("C00001-A-001-acc02", "not-attached");
    EXPECT_EQ(Attached(), (std::vector<std::string>{"C00001-A-001-acc01", "C00001-A-001-acc02"}));
}

TEST_F(AvatarAssemblyTest, ReorderPutsIdsNotGivenFirstInTheirOldOrder) {
    for (const char* id : {"C00001-A-001-acc01", "C00001-A-001-acc02", "C00001-A-001-acc03"})
        avatar->AttachItem(Simple(id, pb::BODY_ACC, "ribbon"));
    // Only acc01 is named. The unnamed acc02 and acc03 come first and keep their relative order,
    // so acc01 ends up last in the list and therefore in front.
    const std::vector<std::string> ids{"C00001-A-001-acc01"};
    avatar->ReorderAllItems(ids);
    EXPECT_EQ(Attached(), (std::vector<std::string>{"C00001-A-001-acc02", "C00001-A-001-acc03", "C00001-A-001-acc01"}));
}

// One row of the face part table: what to attach, the settings applied afterwards, and the drawing
// order expected in the end.
struct FacePartCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    pb::ItemCategory category;
    const char* mesh;
    std::int32_t offset;
    bool eyebrowOnHair;
    int order;
};

// Adds a parameter to the existing fixture through WithParamInterface, because the fixture already
// derives from Test and must not inherit it twice.
class AvatarFacePartOrderTest : public AvatarAssemblyTest, public ::testing::WithParamInterface<FacePartCase> {};

TEST_P(AvatarFacePartOrderTest, FacePartsTakeTheirBasePriorityAndNumber) {
    const FacePartCase& c = GetParam();
    ItemBuilder part("C00001-A-001-face", c.category);
    GameObject* bone = part.Node(c.category == pb::EYE ? "b_eye" : "b_face");
    SpriteRenderer* renderer = part.Mesh(c.mesh, bone);
    // The item goes on first and the offset and eyebrow flag are set afterwards, so the expected
    // order also proves that both settings reach parts already worn.
    avatar->AttachItem(part.Build());
    avatar->SetSortingOrderOffset(c.offset);
    avatar->SetEyebrowOnHair(c.eyebrowOnHair);
    EXPECT_EQ(renderer->sortingOrder(), c.order);
    // The recorded target bone is the node that came with the item, not the avatar's bone of the
    // same name.
    EXPECT_EQ(avatar->CustomFaceParts(Avatar::ToCustomFacePartsType(c.category)).targetBone.Get(), bone->transform());
}

// The flag lifts the same eyebrow mesh by 70, from 646 to 716. The nose row carries an offset of
// 100, so its own order is 764 - 100 = 664. The eye row sets the flag too, to show that it acts on
// eyebrows alone.
INSTANTIATE_TEST_SUITE_P(Cases, AvatarFacePartOrderTest,
                         ::testing::Values(FacePartCase{"Eyebrow", pb::EYEBROW, "eyebrow2", 0, false, 646},
                                           FacePartCase{"EyebrowOverHair", pb::EYEBROW, "eyebrow2", 0, true, 716},
                                           FacePartCase{"NoseWithOffset", pb::NOSE, "nose", 100, false, 764},
                                           FacePartCase{"EyeOverHairFlagIgnored", pb::EYE, "eyeL1", 0, true, 625}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offsets at the int32 extremes: every order is the sum taken whole and held to the renderer's
// range, never wrapped, so body, items and masks keep their places against each other.
TEST_F(AvatarAssemblyTest, DrawingOrdersSaturateAtTheOffsetsExtremes) {
    ItemBuilder dress("C00001-A-001-dress01", pb::DRESS);
    SpriteRenderer* plain = dress.Mesh("dressF1", dress.Node("b_body"));
    avatar->AttachItem(dress.Build());
    ItemBuilder brows("C00001-A-001-brow01", pb::EYEBROW);
    SpriteRenderer* brow = brows.Mesh("eyebrow2", brows.Node("b_face"));
    avatar->AttachItem(brows.Build());
    Engine::SpriteMask* mask = avatar->DefaultHeadOutlineMask();
    ASSERT_NE(mask, nullptr);
    // At offset 0.
    const std::pair<std::string, std::int64_t> bases[] = {
        {"head", 500}, {"dress", 865}, {"eyebrow", 646}, {"mask back", 501}, {"mask front", 739}};
    // The values cover both ends of int32, offsets just past the renderer's range, and two (-1 and
    // 6000) where nothing is clamped, so plain addition is checked as well.
    constexpr std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(), -40000, -1, 6000, 40000,
                                         2147483600, std::numeric_limits<std::int32_t>::max()};
    // The expected sum is taken in 64 bits. With 2147483600 the dress gives 2147484465, more than
    // int32 can hold, and must come out as 32767, not as a negative order. With -40000 the head
    // gives -39500 and is held at -32768; with 6000 it is simply 6500.
    for (std::int32_t offset : extremes) {
        avatar->SetSortingOrderOffset(offset);
        // Listed in the same sequence as the bases above, since the two arrays are matched by
        // index.
        const int orders[] = {BodyRenderer("head")->sortingOrder(), plain->sortingOrder(), brow->sortingOrder(),
                              mask->backSortingOrder(), mask->frontSortingOrder()};
        for (std::size_t i = 0; i < std::size(bases); ++i)
            EXPECT_EQ(orders[i], std::clamp<std::int64_t>(bases[i].second + offset, -32768, 32767))
                << bases[i].first << " at " << offset;
        EXPECT_EQ(avatar->GetAvatarPosition().Offset, offset) << "the offset itself is kept";
    }
}

TEST_F(AvatarAssemblyTest, ReplacingCategoriesRemoveThePredecessorAndStackingOnesKeepIt) {
    ItemBuilder first("C00001-A-001-hair01", pb::HAIR);
    // An ObjectRef tests false once its object has been destroyed, so it can be asked about the
    // root after the item is gone, where a raw pointer could not.
    Engine::ObjectRef<GameObject> firstRoot(first.root);
    first.Mesh("hairF", first.Node("b_hair"));
    avatar->AttachItem(first.Build());
    avatar->AttachItem(Simple("C00001-A-001-hacc01", pb::HAIR_ACC, "ribbon", "b_hair"));
    avatar->AttachItem(Simple("C00001-A-001-hacc02", pb::HAIR_ACC, "ribbon", "b_hair"));
    // The second hair removes the first and is appended at the end, so it does not inherit the old
    // place: the accessories move to the front of the list.
    avatar->AttachItem(Simple("C00001-A-001-hair02", pb::HAIR, "hairF", "b_hair"));
    EXPECT_EQ(Attached(),
              (std::vector<std::string>{"C00001-A-001-hacc01", "C00001-A-001-hacc02", "C00001-A-001-hair02"}));
    // Destroyed nodes go when the clock advances, so the checks on the root and on the child count
    // must come after it. The three children left are the bones of two accessories and the new
    // hair.
    clock.Advance();
    EXPECT_FALSE(firstRoot);
    EXPECT_EQ(Avatar::FindChildNode(avatar->BoneRoot(), "b_hair")->childCount(), 3u)
        << "the first hair's bone went with it";
}

// An item that cannot be worn is still consumed by AttachItem: its root, its bone and its material
// copy must all be gone, whichever reason caused the refusal.
TEST_F(AvatarAssemblyTest, RefusedAndBonelessItemsAreDestroyedWhole) {
    avatar->AttachItem(Simple("C00001-A-001-dress01", pb::DRESS, "dressF1@color"));
    struct Case {
        const char* name;
        pb::ItemCategory category;
        const char* bone;
        // Ids expected to be worn after the case has run. The avatar is shared by the cases, so
        // their order matters: the last one removes the dress that the earlier ones expect to
        // find.
        std::vector<std::string> left;
    };
    const std::vector<Case> cases{
        {"skin", pb::SKIN, "b_body", {"C00001-A-001-dress01"}},
        {"none", pb::ITEM_CATEGORY_NONE, "b_body", {"C00001-A-001-dress01"}},
        {"room item", pb::PLACE, "b_body", {"C00001-A-001-dress01"}},
        // A replacing category removes its predecessor before its bones are tried.
        {"bone-less dress", pb::DRESS, "not_a_bone", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemBuilder item("C00001-A-009-x", c.category);
        Engine::ObjectRef<GameObject> bone(item.Node(c.bone));
        SpriteRenderer* colour = item.Mesh("dressF1@color", bone.Get());
        Engine::ObjectRef<GameObject> root(item.root);
        std::unique_ptr<AvatarItem> built = item.Build();
        // Taken before the attach because the renderer is destroyed with the item. The shared
        // pointer keeps the material object readable, so IsDestroyed can still be asked
        // afterwards.
        const std::shared_ptr<Engine::Material> copy = colour->sharedMaterial();
        ASSERT_EQ(built->CachedMaterialCount(), 1u);
        avatar->AttachItem(std::move(built));
        clock.Advance();
        EXPECT_FALSE(root);
        EXPECT_FALSE(bone);
        EXPECT_TRUE(copy->IsDestroyed()) << "the item's material copy too";
        EXPECT_EQ(Attached(), c.left);
    }
    EXPECT_EQ(avatar->SkinNo(), 0) << "a skin item never colours the avatar";
}

TEST_F(AvatarAssemblyTest, AnItemBuiltInsideTheAvatarCannotLendItsBonesToItself) {
    // Its own "b_body" is the first the avatar's search meets.
    ItemBuilder item("C00001-A-001-dress09", pb::DRESS);
    // Being the first sibling under the avatar puts the item's own "b_body" ahead of the rig's in
    // the search. Taking it as the target would hang the bone on itself, so the item must count as
    // having no bone and be destroyed.
    item.root->transform()->SetParent(avatar->transform(), false);
    item.root->transform()->SetAsFirstSibling();
    item.Mesh("dressF1", item.Node("b_body"));
    Engine::ObjectRef<GameObject> root(item.root);
    avatar->AttachItem(item.Build());
    EXPECT_TRUE(avatar->AttachItemList().empty());
    clock.Advance();
    EXPECT_FALSE(root);
}

TEST_F(AvatarAssemblyTest, LimbsShowUntilTheFirstAttach) {
    for (const char* limb : {"armL", "handR", "legL", "footR", "body"})
        EXPECT_TRUE(BodyMesh(limb)->activeSelf()) << limb;
    // One attached item is enough to hide arms, hands, legs, feet and body, although it asks for
    // no hidden parts itself. Detaching does not bring them back, while the head is never part of
    // this.
    avatar->AttachItem(Simple("C00001-A-001-dress01", pb::DRESS, "dressF1"));
    for (const char* limb : {"armL", "handR", "legL", "footR", "body", "uparmR"})
        EXPECT_FALSE(BodyMesh(limb)->activeSelf()) << limb;
    avatar->DetachAllItems();
    EXPECT_FALSE(BodyMesh("armL")->activeSelf()) << "they stay hidden after a detach";
    EXPECT_TRUE(BodyMesh("head")->activeSelf());
}

// Hiding the head also switches off the b_eye and b_face bones, so parts worn on them go with it.
// Detaching the hiding item reverses the three at once, without a frame passing.
TEST_F(AvatarAssemblyTest, AnItemHidingTheHeadHidesEyesAndFaceUntilDetached) {
    ItemBuilder mask("C00001-A-001-mask01", pb::FACE_ACC);
    mask.config->hideParts = {static_cast<std::int32_t>(HidePart::Head), static_cast<std::int32_t>(HidePart::ArmL)};
    mask.Mesh("mask", mask.Node("b_head"));
    avatar->AttachItem(mask.Build());
    EXPECT_FALSE(avatar->IsPartShown(HidePart::Head));
    EXPECT_FALSE(BodyMesh("head")->activeSelf());
    EXPECT_FALSE(Find("b_eye")->gameObject()->activeSelf());
    EXPECT_FALSE(Find("b_face")->gameObject()->activeSelf());
    avatar->DetachItem("C00001-A-001-mask01");
    EXPECT_TRUE(avatar->AttachItemList().empty());
    EXPECT_TRUE(avatar->IsPartShown(HidePart::Head));
    EXPECT_TRUE(BodyMesh("head")->activeSelf());
    EXPECT_TRUE(Find("b_eye")->gameObject()->activeSelf());
    EXPECT_TRUE(Find("b_face")->gameObject()->activeSelf());
}

TEST_F(AvatarAssemblyTest, HiddenFrontHairBeforeAndAfterTheHair) {
    // Returns the builder instead of a finished item so that the test can look up nodes in the
    // tree before it is attached. The returned copy points at the same root.
    auto hair = [](const std::string& id) {
        ItemBuilder item(id, pb::HAIR);
        GameObject* bone = item.Node("b_hair");
        GameObject* front = item.Node("hairF_group", bone);
        // This name matches the front hair too, but sits below a node that already matched. Only
        // the upper node is switched off, so this one keeps its own active flag.
        item.Mesh("hairF1@ld", front);
        item.Mesh("hairB1", bone);
        return item;
    };
    auto hider = [](const std::string& id) {
        ItemBuilder item(id, pb::HAIR_ACC);
        item.config->hideParts = {static_cast<std::int32_t>(HidePart::HairF)};
        item.Mesh("hat", item.Node("b_head"));
        return item.Build();
    };

    ItemBuilder before = hair("C00001-A-001-hair01");
    GameObject* beforeFront = Avatar::FindChildNode(before.root->transform(), "hairF_group")->gameObject();
    GameObject* beforeBack = Avatar::FindChildNode(before.root->transform(), "hairB1")->gameObject();
    avatar->AttachItem(before.Build());
    EXPECT_TRUE(beforeFront->activeSelf());
    avatar->AttachItem(hider("C00001-A-001-hat01"));
    EXPECT_FALSE(beforeFront->activeSelf()) << "the worn hair's front goes";
    EXPECT_TRUE(beforeBack->activeSelf());
    EXPECT_TRUE(Avatar::FindChildNode(beforeFront->transform(), "hairF1@ld")->gameObject()->activeSelf())
        << "a match's children are left alone";

    // The hat stays on while the hair is replaced. What is hidden must therefore be applied again
    // to each newly attached hair, not only when the hiding item arrives.
    ItemBuilder after = hair("C00001-A-001-hair02");
    GameObject* afterFront = Avatar::FindChildNode(after.root->transform(), "hairF_group")->gameObject();
    avatar->AttachItem(after.Build());
    EXPECT_FALSE(afterFront->activeSelf()) << "a hair attached afterwards starts without its front";

    // No item asks for hidden front hair any more, so the hair now worn shows its front again.
    avatar->DetachItem("C00001-A-001-hat01");
    EXPECT_TRUE(afterFront->activeSelf());
}

TEST_F(AvatarAssemblyTest, SkinColoursTheBodyAndEveryColourMesh) {
    ItemBuilder dress("C00001-A-001-dress01", pb::DRESS);
    // One source colour where the body has four, and half transparent: the first slot must become
    // (1, 0, 0, 1), and the second is filled from the body's own list.
    dress.config->srcColor = {Engine::Color(1, 0, 0, 0.5f)};
    GameObject* bone = dress.Node("b_body");
    SpriteRenderer* colour = dress.Mesh("dressF1@color", bone);
    SpriteRenderer* plain = dress.Mesh("dressF1", bone);
    avatar->AttachItem(dress.Build());
    avatar->SetSkin(5);
    EXPECT_EQ(avatar->SkinNo(), 5);

    const auto& palette = AvatarDef::GetBodyColorList(5);
    Engine::MaterialPropertyBlock block;
    BodyRenderer("head")->GetPropertyBlock(block);
    EXPECT_EQ(block.GetInt("_TrsActive"), 1);
    // The property names count from 1 and the lists from 0, hence i + 1. The fifth destination
    // colour has no palette entry and is expected to be all zero.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(block.GetColor("_SrcColor" + std::to_string(i + 1)), AvatarDef::BodySrcColor()[i]);
        EXPECT_EQ(block.GetColor("_DstColor" + std::to_string(i + 1)), palette[i]);
    }
    EXPECT_EQ(block.GetColor("_DstColor5"), Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(block.GetInt("_BlendSrcCol"), 5);
    EXPECT_EQ(block.GetInt("_BlendDstCol"), 10);
    EXPECT_EQ(block.GetInt("_BlendSrcAlp"), 0);
    EXPECT_EQ(block.GetInt("_BlendDstAlp"), 10);
    EXPECT_FALSE(BodyRenderer("shadow")->HasPropertyBlock());

    colour->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_SrcColor1"), Engine::Color(1, 0, 0, 1)) << "the item's own ramp, alpha forced";
    EXPECT_EQ(block.GetColor("_SrcColor2"), AvatarDef::BodySrcColor()[1]) << "completed from the body's";
    EXPECT_EQ(block.GetColor("_DstColor1"), palette[0]);
    // Only "@color" meshes are tinted; a plain mesh of the same item gets no property block at
    // all.
    EXPECT_FALSE(plain->HasPropertyBlock());

    // A number without a palette falls back to skin 1, and SkinNo reports the 1 instead of what
    // was passed. The worn dress is recoloured in the same call.
    avatar->SetSkin(12345);
    EXPECT_EQ(avatar->SkinNo(), 1);
    colour->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_DstColor1"), AvatarDef::GetBodyColorList(1)[0]);
}

// No skin is set here, so attaching alone has to write the texture flags. Only texture E is given:
// its flag must be 1 while that of slot 1 stays 0.
TEST_F(AvatarAssemblyTest, MultiplyTexturesReachTheColourMeshes) {
    ItemBuilder dress("C00001-A-001-dress01", pb::DRESS);
    auto* multi = dress.root->AddComponent<Tamsine::MultiTexture>();
    multi->multiTexE = Engine::Texture2D::Create(2, 2);
    SpriteRenderer* colour = dress.Mesh("dressF1@color", dress.Node("b_body"));
    avatar->AttachItem(dress.Build());
    Engine::MaterialPropertyBlock block;
    colour->GetPropertyBlock(block);
    EXPECT_EQ(block.GetInt("_MulActiveE"), 1);
    EXPECT_EQ(block.GetInt("_MulActive1"), 0);
}

TEST_F(AvatarAssemblyTest, EyebrowsTakeTheHairsColours) {
    const Engine::Color hairBrow{0.2f, 0.1f, 0.0f, 0.3f};
    // The two renderers come back through references, so calling this again makes brow1 and brow2
    // point at the newer eyebrow; the last check therefore reads the second item.
    auto eyebrow = [](const std::string& id, SpriteRenderer*& first, SpriteRenderer*& second) {
        ItemBuilder item(id, pb::EYEBROW);
        GameObject* bone = item.Node("b_face");
        first = item.Mesh("eyebrow1@brow1", bone);
        second = item.Mesh("eyebrow1@brow2", bone);
        return item.Build();
    };
    SpriteRenderer* brow1 = nullptr;
    SpriteRenderer* brow2 = nullptr;
    avatar->AttachItem(eyebrow("C00001-A-001-brow01", brow1, brow2));
    EXPECT_EQ(brow1->color(), AvatarDef::EyebrowDefaultColor()[0]) << "no hair: the default colours";

    ItemBuilder hair("C00001-A-001-hair01", pb::HAIR);
    hair.config->eyebrowColor = {hairBrow};
    hair.Mesh("hairF1", hair.Node("b_hair"));
    // The eyebrow is already worn when the hair arrives, so attaching a hair must recolour it. The
    // hair supplies one colour, which leaves the second mesh on its default.
    avatar->AttachItem(hair.Build());
    EXPECT_EQ(brow1->color(), Engine::Color(0.2f, 0.1f, 0.0f, 1)) << "the hair's, alpha forced";
    EXPECT_EQ(brow2->color(), AvatarDef::EyebrowDefaultColor()[1]) << "an entry the hair lacks";

    avatar->AttachItem(eyebrow("C00001-A-001-brow02", brow1, brow2));
    EXPECT_EQ(brow1->color(), Engine::Color(0.2f, 0.1f, 0.0f, 1)) << "a new eyebrow takes them at once";
}

TEST_F(AvatarAssemblyTest, TheFaceLineSwapsTheHeadAndItsMask) {
    SpriteRenderer* head = BodyRenderer("head");
    // Kept to prove at the end that detaching the face line gives the head its original sprite
    // back.
    const auto bodyHead = head->sprite();
    ItemBuilder line("C00001-A-001-line01", pb::FACELINE);
    GameObject* bone = line.Node("b_head");
    SpriteRenderer* plain = line.Mesh("outline", bone);
    // Placed before "face3" on purpose. The numbers are compared as numbers: 3 beats 12, although
    // "face12" comes first both among the nodes and in text order.
    SpriteRenderer* later = line.Mesh("face12", bone);
    SpriteRenderer* picked = line.Mesh("face3", bone);
    const auto lineSprite = Tamsine::AvatarBody::MeshSprite("armL");
    picked->SetSprite(lineSprite);
    auto* mask = line.Node("mask", bone)->AddComponent<Engine::SpriteMask>();
    avatar->AttachItem(line.Build());
    EXPECT_EQ(head->sprite(), lineSprite) << "the smallest number wins";
    // The chosen node is switched off because the head now shows its sprite; the item's other
    // renderers stay visible.
    EXPECT_FALSE(picked->gameObject()->activeSelf());
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    EXPECT_TRUE(later->gameObject()->activeSelf());
    EXPECT_EQ(avatar->HeadOutlineMask(), mask);
    EXPECT_FALSE(avatar->DefaultHeadOutlineMask()->gameObject()->activeSelf());
    EXPECT_EQ(mask->backSortingOrder(), 501);
    EXPECT_EQ(mask->frontSortingOrder(), 739);

    // Hiding and showing the avatar must not revive the default mask while the face line's mask is
    // in use. Only detaching the line brings the default back.
    avatar->SetSafeActive(false);
    EXPECT_FALSE(avatar->DefaultHeadOutlineMask()->gameObject()->activeSelf());
    avatar->SetSafeActive(true);
    EXPECT_FALSE(avatar->DefaultHeadOutlineMask()->gameObject()->activeSelf()) << "the line's mask stands in";

    avatar->DetachItem("C00001-A-001-line01");
    EXPECT_EQ(avatar->HeadOutlineMask(), nullptr);
    EXPECT_TRUE(avatar->DefaultHeadOutlineMask()->gameObject()->activeSelf());
    EXPECT_EQ(head->sprite(), bodyHead);
}

TEST_F(AvatarAssemblyTest, AFaceLineWithoutNumbersGivesItsFirstRenderer) {
    ItemBuilder line("C00001-A-001-line01", pb::FACELINE);
    GameObject* bone = line.Node("b_head");
    // Created before the usable renderers and then deactivated, so a search that ignored activity
    // would pick the "legL" sprite here instead of "armR".
    GameObject* off = line.Node("off", bone);
    line.Mesh("hidden", off)->SetSprite(Tamsine::AvatarBody::MeshSprite("legL"));
    off->SetActive(false);
    SpriteRenderer* first = line.Mesh("outline", bone);
    first->SetSprite(Tamsine::AvatarBody::MeshSprite("armR"));
    line.Mesh("other", bone);
    avatar->AttachItem(line.Build());
    EXPECT_EQ(BodyRenderer("head")->sprite(), Tamsine::AvatarBody::MeshSprite("armR")) << "inactive nodes skipped";
    EXPECT_EQ(avatar->HeadOutlineMask(), nullptr);
    EXPECT_TRUE(avatar->DefaultHeadOutlineMask()->gameObject()->activeSelf()) << "no mask: the default stays";
}

TEST_F(AvatarAssemblyTest, BonesMoveOntoTheBodyAndEyeshadowIsRecorded) {
    ItemBuilder eyeshadow("C00001-A-001-shadow01", pb::FACE_ACC);
    // Held through an ObjectRef because the bone leaves the item's root on attach, and the end of
    // the test checks that it is still destroyed with its item.
    Engine::ObjectRef<GameObject> eye(eyeshadow.Node("b_eye"));
    GameObject* leftArm = eyeshadow.Node("b_armL_part1");
    GameObject* leftArm2 = eyeshadow.Node("b_armL_part2");
    // A non-zero position shows that moving the bone under the avatar's keeps its local pose; at
    // zero a reset would go unnoticed.
    leftArm->transform()->SetLocalPosition({0.5f, 0, 0});
    eyeshadow.Mesh("shade", eye.Get());
    avatar->AttachItem(eyeshadow.Build());
    ASSERT_EQ(avatar->AttachItemList().size(), 1u);
    EXPECT_EQ(eye->transform()->parent(), Find("b_eye"));
    EXPECT_EQ(leftArm->transform()->parent(), Find("b_armL")) << "names containing the bone's";
    EXPECT_EQ(leftArm2->transform()->parent(), Find("b_armL")) << "every match moves";
    EXPECT_EQ(leftArm->transform()->localPosition(), Engine::Vector3(0.5f, 0, 0)) << "local pose kept";
    // All three moved nodes, the eye and both arm parts, are recorded. Since they no longer sit
    // under the item's root, which goes to the items node, detaching has to find them through this
    // list.
    EXPECT_EQ(avatar->AttachItemList()[0]->AttachList().size(), 3u);
    EXPECT_EQ(avatar->AttachItemList()[0]->RootObject()->transform()->parent(), avatar->ItemsRoot());

    avatar->DetachAllItems();
    clock.Advance();
    EXPECT_FALSE(eye) << "lent bones go with the item";
    EXPECT_EQ(Find("b_eye")->childCount(), 0u);
}

TEST_F(AvatarAssemblyTest, SetShaderSwitchesTheBodyAndLeavesItemsOnTheirAttachShader) {
    ItemBuilder dress("C00001-A-001-dress01", pb::DRESS);
    SpriteRenderer* colour = dress.Mesh("dressF1@color", dress.Node("b_body"));
    avatar->AttachItem(dress.Build());
    EXPECT_EQ(colour->sharedMaterial()->shader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME)
        << "attached under the default (thumbnail) shader";

    // The body changes to a second material, shared by its meshes as before, while the worn dress
    // keeps the shader that was current when it was attached.
    avatar->SetShader(Tamsine::AvatarShaders::ColorTranslate());
    EXPECT_EQ(BodyRenderer("head")->sharedMaterial()->shader()->name(), AvatarDef::DEFAULT_SHADER_NAME);
    EXPECT_EQ(BodyRenderer("armL")->sharedMaterial(), BodyRenderer("head")->sharedMaterial());
    EXPECT_EQ(colour->sharedMaterial()->shader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME);
    EXPECT_EQ(avatar->BodyMaterialCount(), 2u);

    ItemBuilder later("C00001-A-001-acc01", pb::BODY_ACC);
    SpriteRenderer* laterColour = later.Mesh("ribbon@color", later.Node("b_body"));
    avatar->AttachItem(later.Build());
    EXPECT_EQ(laterColour->sharedMaterial()->shader()->name(), AvatarDef::DEFAULT_SHADER_NAME);

    // Null selects the thumbnail shader. Its body material already exists from Init, so the count
    // stays at 2.
    avatar->SetShader(nullptr);
    EXPECT_EQ(avatar->CurrentShader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME);
    EXPECT_EQ(BodyRenderer("head")->sharedMaterial()->shader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME);
    EXPECT_EQ(laterColour->sharedMaterial()->shader()->name(), AvatarDef::THUMBNAIL_SHADER_NAME);
    EXPECT_EQ(avatar->BodyMaterialCount(), 2u) << "one body material per shader";
}

// The bone root stays active while the avatar is hidden, so meshes moved onto bones would still
// show; their renderers have to be disabled one by one.
TEST_F(AvatarAssemblyTest, SafeActiveHidesMeshesAndItemsButKeepsTheBones) {
    ItemBuilder dress("C00001-A-001-dress01", pb::DRESS);
    SpriteRenderer* renderer = dress.Mesh("dressF1", dress.Node("b_body"));
    avatar->AttachItem(dress.Build());
    avatar->SetSafeActive(false);
    EXPECT_FALSE(avatar->SafeActiveSelf());
    EXPECT_FALSE(avatar->MeshRoot()->gameObject()->activeSelf());
    EXPECT_FALSE(avatar->ItemsRoot()->gameObject()->activeSelf());
    EXPECT_TRUE(avatar->BoneRoot()->gameObject()->activeSelf());
    EXPECT_FALSE(renderer->enabled()) << "meshes under the bones too";
    EXPECT_FALSE(avatar->DefaultHeadOutlineMask()->gameObject()->activeSelf());

    // Attached between hiding and showing: the renderer must take over the hidden state on arrival
    // and be enabled again with the rest.
    ItemBuilder later("C00001-A-001-acc01", pb::BODY_ACC);
    SpriteRenderer* laterRenderer = later.Mesh("ribbon", later.Node("b_body"));
    avatar->AttachItem(later.Build());
    EXPECT_FALSE(laterRenderer->enabled()) << "an item attached while hidden starts hidden";

    avatar->SetSafeActive(true);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(laterRenderer->enabled());
    EXPECT_TRUE(avatar->DefaultHeadOutlineMask()->gameObject()->activeSelf());
}

TEST_F(AvatarAssemblyTest, DetachingByIdsAndUnknownItems) {
    for (const char* id : {"C00001-A-001-acc01", "C00001-A-001-acc02", "C00001-A-001-acc03"})
        avatar->AttachItem(Simple(id, pb::BODY_ACC, "ribbon"));
    avatar->DetachItem("missing");
    // The cast selects the overload that takes an item pointer. A null pointer, like the unknown
    // id before it, must leave the list unchanged.
    avatar->DetachItem(static_cast<AvatarItem*>(nullptr));
    ItemBuilder stray("C00001-A-001-stray", pb::BODY_ACC);
    stray.Mesh("ribbon", stray.Node("b_body"));
    auto strayItem = stray.Build();
    avatar->DetachItem(strayItem.get());
    EXPECT_EQ(Attached().size(), 3u);
    clock.Advance();
    EXPECT_TRUE(Engine::ObjectRef<GameObject>(stray.root)) << "an item this avatar does not own is left alone";

    // Given in a different order from the one they were attached in, so removal must go by id and
    // not by position.
    const std::vector<std::string> ids{"C00001-A-001-acc03", "C00001-A-001-acc01"};
    avatar->DetachItem(ids);
    EXPECT_EQ(Attached(), (std::vector<std::string>{"C00001-A-001-acc02"}));
}

TEST_F(AvatarAssemblyTest, DestroyingTheAvatarEndsItsMaterialsAndItems) {
    ItemBuilder dress("C00001-A-001-dress01", pb::DRESS);
    SpriteRenderer* colour = dress.Mesh("dressF1@color", dress.Node("b_body"));
    avatar->AttachItem(dress.Build());
    // Both materials are fetched while the avatar is alive; the shared pointers let their
    // destroyed state be read after the nodes have gone.
    const auto itemMaterial = colour->sharedMaterial();
    const auto bodyMaterial = BodyRenderer("head")->sharedMaterial();
    Engine::ObjectRef<GameObject> node(avatar->gameObject());
    Engine::Object::Destroy(node.Get());
    clock.Advance();
    clock.Advance();
    EXPECT_FALSE(node);
    EXPECT_TRUE(bodyMaterial->IsDestroyed());
    EXPECT_TRUE(itemMaterial->IsDestroyed());
}

// Here the component is destroyed, not its node, and the node must still disappear, so that no
// body is left behind without an Avatar to run it.
TEST_F(AvatarAssemblyTest, RemovingTheComponentAloneTakesTheNodeWithIt) {
    Engine::ObjectRef<GameObject> node(avatar->gameObject());
    Engine::Object::Destroy(avatar);
    clock.Advance();
    clock.Advance();
    EXPECT_FALSE(node);
}

}  // namespace AvatarAssemblyTesting

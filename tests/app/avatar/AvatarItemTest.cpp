/*
 * Tests AvatarItem, which takes over a tree of game objects, sorts its sprite renderers by mesh
 * name and swaps shaders on copies of their materials. Each test builds a small tree with
 * Template, hands its root to an item and reads the effect on the nodes and renderers it kept
 * pointers to. Materials are compared by pointer, because the item must leave the authored ones
 * alone and own only its copies. DestroyItem followed by ProcessPendingDestroys ends the root, the
 * copies and any attached objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/avatar/AvatarItem.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/AvatarShaders.h"
#include "app/avatar/MultiTexture.h"
#include "engine/animation/Animator.h"
#include "engine/core/TestClock.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace AvatarItemTesting {

using Engine::GameObject;
using Engine::SpriteRenderer;
using Tamsine::AvatarItem;

// An item template: a root with a configuration, and named nodes with sprite renderers under it.
struct Template {
    // A plain pointer, with no cleanup in Template: the item built on this root ends it through
    // DestroyItem.
    GameObject* root;
    // One instance shared by all meshes of the template, so a test can tell a kept material from a
    // replaced one by comparing pointers.
    std::shared_ptr<Engine::Material> authored = Engine::Material::Create(Engine::Shader::Find("Sprites/Default"));

    explicit Template(const char* id, std::int32_t category = 0) {
        root = GameObject::Create(id);
        root->AddComponent<Tamsine::AvatarItemConfiguration>()->itemCategory = category;
    }
    GameObject* Node(const char* name, GameObject* parent = nullptr) {
        return GameObject::Create(name, (parent ? parent : root)->transform());
    }
    SpriteRenderer* Mesh(const char* name, GameObject* parent = nullptr) {
        auto* renderer = Node(name, parent)->AddComponent<SpriteRenderer>();
        renderer->SetSharedMaterial(authored);
        return renderer;
    }
};

// Keeps the order of the list, since the tests check the order as well as the content.
std::vector<std::string> Names(const AvatarItem::RendererList& renderers) {
    std::vector<std::string> names;
    for (const auto& renderer : renderers) names.push_back(renderer->gameObject()->name());
    return names;
}

TEST(AvatarItemTest, ConstructionResetsBonesAndOrdersColourMeshesFirst) {
    Engine::TestClock clock;
    Template t("C00001-A-001-dress01", pb::DRESS);
    // The root and the bones start away from the origin so that the reset to zero is visible.
    t.root->transform()->SetPosition({3, 4, 5});
    GameObject* body = t.Node("b_body");
    body->transform()->SetLocalPosition({1, 2, 0});
    GameObject* decoy = t.Node("b_bodyX");
    decoy->transform()->SetLocalPosition({1, 2, 0});
    t.Mesh("body@color", body);
    t.Mesh("body", body);
    t.Mesh("skirt@color");
    // Meshes under an inactive node must be collected as well, so one colour and one plain mesh
    // are put there.
    GameObject* hidden = t.Node("inactive");
    hidden->SetActive(false);
    t.Mesh("body@color", hidden)->gameObject()->SetName("body@color");
    t.Mesh("body2", hidden);
    t.Mesh("@color");
    auto* animator = t.Node("anim")->AddComponent<Engine::Animator>();

    // The category passed is NONE on purpose, which leaves the configuration as the only source of
    // DRESS.
    AvatarItem item(t.root, "C00001-A-001-dress01", pb::ITEM_CATEGORY_NONE);
    EXPECT_EQ(item.ItemCategory(), pb::DRESS) << "taken from the configuration";
    EXPECT_EQ(t.root->transform()->position(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(body->transform()->localPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(decoy->transform()->localPosition(), Engine::Vector3(1, 2, 0)) << "only exact bone names";
    EXPECT_FALSE(animator->enabled());
    // Six meshes were made, the two under the inactive node included; the animator's node has no
    // renderer.
    EXPECT_EQ(item.CachedRenderers().size(), 6u);
    EXPECT_EQ(item.RootBone(), nullptr);

    // Keys are the names without "@color", in the order first met: body, skirt, body2, then the
    // empty one. Within a key the expected order is that of putting each colour mesh at the front
    // and each plain one at the end: A, then A B, then C A B.
    const auto& map = item.MeshNameToOrderedRenderersMap();
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0].first, "body");
    // colour A, plain B, (skirt), colour C (inactive): C, A, B.
    ASSERT_EQ(map[0].second.size(), 3u);
    EXPECT_EQ(map[0].second[0]->gameObject()->transform()->parent()->gameObject(), hidden);
    EXPECT_EQ(map[0].second[1]->gameObject()->transform()->parent()->gameObject(), body);
    EXPECT_EQ(Names(map[0].second), (std::vector<std::string>{"body@color", "body@color", "body"}));
    EXPECT_EQ(map[1].first, "skirt");
    EXPECT_EQ(map[2].first, "body2");
    EXPECT_EQ(map[3].first, "") << "a name that is only the mark has the empty key";

    // Colour meshes share one copy of the authored material with the colour-translate shader.
    const auto copy = map[0].second[0]->sharedMaterial();
    EXPECT_NE(copy, t.authored);
    EXPECT_EQ(copy->shader(), Tamsine::AvatarShaders::ColorTranslate());
    EXPECT_EQ(map[1].second[0]->sharedMaterial(), copy);
    EXPECT_EQ(map[0].second[2]->sharedMaterial(), t.authored);
    // Four colour meshes use the same authored material and the same shader, so one copy serves
    // them all.
    EXPECT_EQ(item.CachedMaterialCount(), 1u);
    item.DestroyItem();
    // Carries out destructions that were put off, so that the checks after it see the final state.
    Engine::Object::ProcessPendingDestroys();
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_TRUE(t.root->IsDestroyed());
}

TEST(AvatarItemTest, PlainItemKeepsItsMaterialsAndReplaceCopiesOncePerMaterialAndShader) {
    Engine::TestClock clock;
    Template t("C00001-A-001-hair01", pb::HAIR);
    auto* front = t.Mesh("hairF1");
    auto* back = t.Mesh("hairB");
    // It has the same shader as the authored material but is another instance, which shows that
    // copies are kept per material and not per shader.
    auto other = Engine::Material::Create(Engine::Shader::Find("Sprites/Default"));
    other->SetName("other");
    auto* acc = t.Mesh("ribbon");
    acc->SetSharedMaterial(other);
    AvatarItem item(t.root, "C00001-A-001-hair01", pb::HAIR);
    // No mesh name carries "@color", so construction has no reason to copy anything.
    EXPECT_EQ(item.CachedMaterialCount(), 0u);
    EXPECT_EQ(front->sharedMaterial(), t.authored);

    const auto png = Tamsine::AvatarShaders::ColorTranslateOutputPng();
    // A null target means that renderers are changed whatever shader they use now.
    item.ReplaceShader(item.CachedRenderers(), nullptr, png);
    // Two source materials times one new shader make two copies, although three renderers changed.
    EXPECT_EQ(item.CachedMaterialCount(), 2u);
    EXPECT_EQ(front->sharedMaterial(), back->sharedMaterial());
    EXPECT_NE(front->sharedMaterial(), acc->sharedMaterial());
    EXPECT_EQ(t.authored->shader()->name(), "Sprites/Default") << "the authored material is untouched";
    const auto first = front->sharedMaterial();
    // The renderers now hold copies, and a second call must find those again instead of copying a
    // copy.
    item.ReplaceShader(item.CachedRenderers(), nullptr, png);
    EXPECT_EQ(front->sharedMaterial(), first) << "cached under material and shader";

    // With a target only materials that use it change.
    acc->SetSharedMaterial(other);
    // The two hair meshes still use the target shader and change. The ribbon was put back on its
    // original material, whose shader differs, so it is skipped.
    item.ReplaceShader(item.CachedRenderers(), png, Tamsine::AvatarShaders::ColorTranslate());
    EXPECT_EQ(acc->sharedMaterial(), other);
    EXPECT_EQ(front->sharedMaterial()->shader(), Tamsine::AvatarShaders::ColorTranslate());
    item.DestroyItem();
    Engine::Object::ProcessPendingDestroys();
}

TEST(AvatarItemTest, FacePartsFindTheirRootBoneAndOrderByTheNumberInTheirNames) {
    Engine::TestClock clock;
    struct Case {
        const char* what;
        pb::ItemCategory category;
        const char* bone;
        const char* mesh;
        std::int32_t offset;
        bool onHair;
        int want;
    };
    // The wanted orders fit the category's base plus the offset, plus 4, plus the first number in
    // the mesh name, or 0 without one. For the eye that is 620 + 0 + 4 + 12 = 636, with the later
    // 3 ignored; for the nose 660 + 100 + 4 + 0 = 764. Going over the hair adds 70 to an eyebrow,
    // so 646 becomes 716.
    const Case cases[] = {
        {"eyebrow 2", pb::EYEBROW, "b_face", "eyebrow2@brow1", 0, false, 646},
        {"eyebrow over the hair", pb::EYEBROW, "b_face", "eyebrow2@brow1", 0, true, 716},
        {"nose without a digit", pb::NOSE, "b_face", "nose", 100, false, 764},
        {"over the hair is only for eyebrows", pb::NOSE, "b_face", "nose", 100, true, 764},
        {"eye takes the first run", pb::EYE, "b_eye", "eyeL12x3", 0, false, 636},
    };
    for (const Case& c : cases) {
        Template t("face", c.category);
        // The bone lies two levels below the root, so looking only at direct children would miss
        // it.
        GameObject* outer = t.Node("outer");
        GameObject* bone = t.Node(c.bone, outer);
        t.Mesh(c.mesh, bone);
        AvatarItem item(t.root, "face", c.category);
        EXPECT_EQ(item.RootBone(), bone) << c.what;
        // Face parts are ordered through their own method, and the map by mesh name stays empty
        // for them.
        EXPECT_TRUE(item.MeshNameToOrderedRenderersMap().empty()) << c.what;
        item.UpdateFacePartsSortingOrder(c.offset, c.onHair);
        EXPECT_EQ(item.CachedRenderers()[0]->sortingOrder(), c.want) << c.what;
        item.DestroyItem();
    }
    Template lip("lip", pb::LIP);
    // Without any bone node the item still has to be built, with a null root bone.
    AvatarItem noBone(lip.root, "lip", pb::LIP);
    EXPECT_EQ(noBone.RootBone(), nullptr);
    noBone.DestroyItem();
    Engine::Object::ProcessPendingDestroys();
}

TEST(AvatarItemTest, BrightnessTintEyebrowsVisibilityAndAnimation) {
    Engine::TestClock clock;
    Template t("C00001-A-001-hair01", pb::HAIR);
    auto* f1 = t.Mesh("hairF1");
    // Construction has already moved this mesh to a colour-translate copy, so the brightness
    // shader must also replace a shader the item set itself.
    auto* fSide = t.Mesh("hairFside@color");
    auto* b = t.Mesh("hairB");
    // Contains "hairF" but does not begin with it, so it shows that names are matched by prefix.
    auto* fringe = t.Mesh("xhairF");
    auto* eye = t.Mesh("eyeL");
    auto* brow1 = t.Mesh("brow@brow1");
    auto* both = t.Mesh("brow@brow1@brow2");
    auto* animator = t.Node("anim")->AddComponent<Engine::Animator>();
    AvatarItem item(t.root, "C00001-A-001-hair01", pb::HAIR);

    item.SetHairBrightnessShader();
    for (SpriteRenderer* r : {f1, fSide, b}) EXPECT_EQ(r->sharedMaterial()->shader(), AvatarItem::BrightnessShader());
    EXPECT_EQ(fringe->sharedMaterial(), t.authored);
    // The prefix reaches hairF1 and hairFside but not hairB. hairF1 and hairB began with the same
    // authored material, so front and back need separate copies; a shared one would brighten both.
    item.SetBrightness("hairF", 3);
    EXPECT_EQ(f1->sharedMaterial()->GetInt("_Brightness"), 3);
    EXPECT_EQ(fSide->sharedMaterial()->GetInt("_Brightness"), 3);
    EXPECT_FALSE(b->sharedMaterial()->HasProperty("_Brightness"));
    EXPECT_FALSE(fringe->sharedMaterial()->HasProperty("_Brightness"));

    item.SetColorTintShader();
    item.SetColorTint("eye", -2);
    EXPECT_EQ(eye->sharedMaterial()->shader(), AvatarItem::ThumbnailShader());
    EXPECT_EQ(eye->sharedMaterial()->GetInt("_ColorTint"), -2);

    // Both alphas are below 1 so that the forced full opacity can be seen.
    std::vector<Engine::Color> colors{{1, 0, 0, 0.2f}, {0, 0, 1, 0}};
    item.SetEyebrowColor(colors);
    EXPECT_TRUE(brow1->color().Equals(Engine::Color(1, 0, 0, 1)));
    EXPECT_TRUE(both->color().Equals(Engine::Color(0, 0, 1, 1))) << "both marks end with the second";
    // The colours are changed in the caller's own list, not just on the renderers.
    EXPECT_EQ(colors[1].a, 1.0f);
    std::vector<Engine::Color> one{{1, 1, 1, 1}};
    // Both eyebrow marks need a colour, so a list with one entry is refused.
    EXPECT_THROW(item.SetEyebrowColor(one), Engine::ArgumentException);

    item.SetSafeActive(false);
    EXPECT_FALSE(item.SafeActiveSelf());
    // Hiding works by switching the renderers off.
    EXPECT_FALSE(f1->enabled());
    EXPECT_TRUE(f1->gameObject()->activeSelf()) << "nodes stay active";
    item.SetSafeActive(true);
    EXPECT_TRUE(eye->enabled());

    EXPECT_FALSE(animator->enabled());
    // The argument says whether to pause: false lets the animator run, true stops it.
    item.PlayPause(false);
    EXPECT_TRUE(animator->enabled());
    item.PlayPause(true);
    EXPECT_FALSE(animator->enabled());
    item.DestroyItem();
    Engine::Object::ProcessPendingDestroys();
}

TEST(AvatarItemTest, MultiTextureSetsOnlyWhatIsPresent) {
    Engine::TestClock clock;
    Engine::MaterialPropertyBlock block;
    // The flags start at 0 so that the ones left alone can be told from the one that is set.
    for (const char* flag : {"_MulActive1", "_MulActive2", "_MulActive3", "_MulActiveE"}) block.SetInt(flag, 0);
    AvatarItem::SetMultiTexture(block, nullptr);
    // With no MultiTexture the block is left as it was, without even an ignore colour.
    EXPECT_FALSE(block.properties().Has(Engine::Shader::PropertyToID("_IgnoreCol")));

    GameObject* go = GameObject::Create("tex");
    auto* multi = go->AddComponent<Tamsine::MultiTexture>();
    // Only the E slot gets a texture; the other three stay empty, and their flags must stay 0.
    multi->multiTexE = Engine::Texture2D::Create(2, 2);
    multi->ignoreColor = Engine::Color(1, 0, 1, 1);
    AvatarItem::SetMultiTexture(block, multi);
    auto intOf = [&block](const char* name) {
        // The -1 stays if the property is missing, which keeps "absent" apart from a stored 0.
        int value = -1;
        block.properties().TryGetInt(Engine::Shader::PropertyToID(name), value);
        return value;
    };
    EXPECT_EQ(intOf("_MulActiveE"), 1);
    EXPECT_EQ(intOf("_MulActive1"), 0);
    EXPECT_EQ(intOf("_MulActive2"), 0);
    EXPECT_EQ(intOf("_MulActive3"), 0);
    EXPECT_EQ(block.properties().GetTexture(Engine::Shader::PropertyToID("_MultiTexE")), multi->multiTexE.get());
    EXPECT_EQ(block.properties().GetTexture(Engine::Shader::PropertyToID("_MultiTex1")), nullptr);
    Engine::Color ignore;
    ASSERT_TRUE(block.properties().TryGetColor(Engine::Shader::PropertyToID("_IgnoreCol"), ignore));
    EXPECT_TRUE(ignore.Equals(Engine::Color(1, 0, 1, 1)));
    // No item owns this object, so the test ends it itself.
    Engine::Object::DestroyImmediate(go);
}

TEST(AvatarItemTest, DestroyEndsLentBonesCopiesAndRootAndPrioritiesFollowTheTable) {
    Engine::TestClock clock;
    Template t("C00001-A-001-dress01", pb::DRESS);
    t.Mesh("body@color");
    AvatarItem item(t.root, "C00001-A-001-dress01", pb::DRESS);
    // Stands outside the item's own tree, so destroying the root would not reach it; only
    // AddAttachObject makes the item responsible for it. Its child goes with it.
    GameObject* lent = GameObject::Create("b_body");
    GameObject* below = GameObject::Create("body@color", lent->transform());
    item.AddAttachObject(lent);
    // Fetched before the item is destroyed, because the renderer it hangs on goes too; the pointer
    // kept here lets the test ask about the copy afterwards.
    const auto copy = item.CachedRenderers()[0]->sharedMaterial();
    item.DestroyItem();
    Engine::Object::ProcessPendingDestroys();
    EXPECT_TRUE(lent->IsDestroyed());
    EXPECT_TRUE(below->IsDestroyed());
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_TRUE(item.AttachList().empty());
    EXPECT_EQ(item.CachedMaterialCount(), 0u);

    struct Case {
        pb::ItemCategory category;
        int priority;
    };
    for (const Case& c : {Case{pb::HAIR, 4}, Case{pb::FACELINE, 0}, Case{pb::DRESS, 4}, Case{pb::BACK_BODY, 10},
                          Case{pb::HAIR_ACC, 10}})
        EXPECT_EQ(AvatarItem::PriorityOf(c.category), c.priority) << pb::ItemCategory_Name(c.category);
    // A category without a priority gives an empty optional here, while ItemPriority on an item of
    // that category throws.
    EXPECT_FALSE(AvatarItem::PriorityOf(pb::SKIN).has_value());
    Template skin("C00001-A-005-skinc", pb::SKIN);
    AvatarItem skinItem(skin.root, "C00001-A-005-skinc", pb::SKIN);
    EXPECT_THROW(skinItem.ItemPriority(), Engine::ArgumentOutOfRangeException);
    skinItem.DestroyItem();
    Engine::Object::ProcessPendingDestroys();
}

// Ids from other users' posts reach log lines only quoted: no control character passes, and a long
// id is cut after 64 characters, a multi-byte character counting once.
TEST(AvatarItemShownIdTest, ControlCharactersAreEscapedAndLongIdsCut) {
    const std::string sixtyFour(64, 'a');
    const std::string accents = "é";
    std::string many;
    // An accented letter takes two bytes in UTF-8, so this is 70 characters in 140 bytes. The cut
    // must leave 64 characters, which is 128 bytes; counting bytes would stop after 32 letters.
    for (int i = 0; i < 70; ++i) many += accents;
    std::string cutMany;
    for (int i = 0; i < 64; ++i) cutMany += accents;
    // Exactly 64 characters pass whole and the 65th brings the ellipsis. The literal with the bell
    // is split in two because "d" and "e" are hex digits and would otherwise be read as part of
    // the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"C00001-A-001-hair01", "C00001-A-001-hair01"},
        {"C00001-A-901-a\n[Error] forged line", "C00001-A-901-a\\x0a[Error] forged line"},
        {"tab\tbell\x07" "del\x7f", "tab\\x09bell\\x07del\\x7f"},
        {sixtyFour, sixtyFour},
        {sixtyFour + "b", sixtyFour + "…"},
        {many, cutMany + "…"},
        {"", ""},
    };
    for (const auto& [id, shown] : cases) EXPECT_EQ(AvatarItem::ShownId(id), shown) << id;
}

}  // namespace AvatarItemTesting

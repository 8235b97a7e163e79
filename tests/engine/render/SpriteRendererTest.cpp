/*
 * Renders sprites through a camera into a small target and checks single pixels for placement,
 * tint, draw order and masking. Stage supplies the target and camera, AddSprite puts sprites into
 * the scene, and Render can be called again after a change to see its effect. Solid colours make
 * the sprite in front readable from one pixel. Two tests look at shared state instead of pixels:
 * the list of renderers and the sorting layers, which must start afresh for later tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using DrawTest::Solid;
using DrawTest::SpriteOf;

namespace SpriteRendererTests {
namespace {

const Color32 Red(255, 0, 0, 255), Green(0, 255, 0, 255), Blue(0, 0, 255, 255), White(255, 255, 255, 255),
    Empty(0, 0, 0, 0);

// A 20 x 20 render texture seen by a camera whose world units are its pixels, world (0, 0) at the
// centre of pixel (10, 10)'s corner.
struct Stage {
    // Must stay declared before camera, whose initializer uses it; members are initialized in
    // declaration order.
    std::shared_ptr<RenderTexture> target = RenderTexture::Create(20, 20);
    // The view is centred on the world origin, so a point at world x falls into pixel x + 10, and
    // the same goes for y.
    Camera* camera = DrawTest::MakeCamera("Camera", 10, target);

    void Render() { CameraRenderer::Render(*camera); }
};

// Position is local to the parent, and a null parent puts the object at the top level. The
// returned pointer is a plain one to a component that belongs to its game object, so callers do
// not delete it.
SpriteRenderer* AddSprite(const char* name, const std::shared_ptr<Sprite>& sprite, Vector3 position = {},
                          Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    return renderer;
}

// Red, green, blue, white quarters (bottom-left, bottom-right, top-left, top-right), 8 x 8 world units.
std::shared_ptr<Sprite> Quarters() {
    auto texture = Texture2D::Create(2, 2);
    texture->SetPixels32(std::vector<Color32>{Red, Green, Blue, White});
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    // A quarter of a pixel per unit makes the 2 x 2 texture 8 units wide and high. Centred on the
    // origin it covers pixels 6..13, split between 9 and 10.
    return SpriteOf(texture, 0.25f);
}

}  // namespace

// The renderer list keeps creation order through destroys, wherever the gaps fall, and holds no
// renderer that is gone.
TEST(SpriteRendererTest, TheRendererListKeepsCreationOrderAcrossDestroys) {
    TestClock clock;
    std::vector<Renderer*> made;
    for (int i = 0; i < 12; ++i) made.push_back(GameObject::Create("R" + std::to_string(i))->AddComponent<SpriteRenderer>());
    // Filters the list to the renderers made here while keeping its order, so any others in the
    // scene do not matter.
    auto mine = [&made] {
        std::vector<Renderer*> listed;
        for (Renderer* renderer : Renderer::all())
            if (std::find(made.begin(), made.end(), renderer) != made.end()) listed.push_back(renderer);
        return listed;
    };
    // Removes the first, the last and two neighbours in the middle, so closing the gaps is tried
    // at both ends and across a run.
    for (int i : {0, 5, 6, 11}) Object::DestroyImmediate(made[i]->gameObject());
    std::vector<Renderer*> kept;
    for (int i : {1, 2, 3, 4, 7, 8, 9, 10}) kept.push_back(made[i]);
    for (Renderer* renderer : Renderer::all()) EXPECT_NE(renderer, nullptr);
    EXPECT_EQ(mine(), kept);
    // One made after the gaps closed comes last; destroys at the end of a frame go as well.
    auto* later = GameObject::Create("Later")->AddComponent<SpriteRenderer>();
    made.push_back(later);
    kept.push_back(later);
    // Destroy only takes effect when the frame ends, so the clock has to advance before the list
    // is compared.
    Object::Destroy(made[2]->gameObject());
    clock.Advance();
    // made[2] is used here only as an address to look up; the renderer behind it is already gone.
    kept.erase(std::find(kept.begin(), kept.end(), made[2]));
    EXPECT_EQ(mine(), kept);
}

TEST(SpriteRendererTest, SpriteSitsAtItsTransformAroundItsPivot) {
    TestClock clock;
    Stage stage;
    AddSprite("Box", SpriteOf(Solid(4, 2, Red), 1), {3, -2, 0});
    // With the pivot at (0, 0) the sprite extends up and right from its position, so placing it at
    // (-10, -10) fills pixels 0 and 1 from the target's corner.
    AddSprite("Corner", SpriteOf(Solid(2, 2, Blue), 1, {0, 0}), {-10, -10, 0});
    stage.Render();
    // 4 x 2 around (3, -2): pixels 11..14 by 7..8.
    EXPECT_PIXEL(*stage.target, 11, 7, Red, 0);
    EXPECT_PIXEL(*stage.target, 14, 8, Red, 0);
    EXPECT_PIXEL(*stage.target, 10, 7, Empty, 0);
    EXPECT_PIXEL(*stage.target, 15, 8, Empty, 0);
    EXPECT_PIXEL(*stage.target, 11, 9, Empty, 0);
    // Pivot at its bottom-left corner.
    EXPECT_PIXEL(*stage.target, 0, 0, Blue, 0);
    EXPECT_PIXEL(*stage.target, 1, 1, Blue, 0);
    EXPECT_PIXEL(*stage.target, 2, 2, Empty, 0);
}

TEST(SpriteRendererTest, WorldTransformMirrorsTurnsAndStretches) {
    struct Case {
        const char* name;
        Vector3 scale;
        float rotationZ;
        bool flipX, flipY;
        // Probes in the quarters: bottom-left, bottom-right, top-left, top-right.
        Color32 expected[4];
    };
    // Colours are listed by where they appear on the target, not where they sit in the texture. In
    // the quarter turn, red moves from bottom-left to bottom-right and blue comes down from
    // top-left to take its place.
    const Case cases[] = {
        {"as drawn", {1, 1, 1}, 0, false, false, {Red, Green, Blue, White}},
        {"negative x scale mirrors", {-1, 1, 1}, 0, false, false, {Green, Red, White, Blue}},
        {"flip x mirrors the same way", {1, 1, 1}, 0, true, false, {Green, Red, White, Blue}},
        {"negative y scale mirrors", {1, -1, 1}, 0, false, false, {Blue, White, Red, Green}},
        {"flip y", {1, 1, 1}, 0, false, true, {Blue, White, Red, Green}},
        {"both negative turn it half way", {-1, -1, 1}, 0, false, false, {White, Blue, Green, Red}},
        {"a quarter turn counter-clockwise", {1, 1, 1}, 90, false, false, {Blue, Red, White, Green}},
        {"mirror and flip cancel", {-1, 1, 1}, 0, true, false, {Red, Green, Blue, White}},
    };
    // The sprite covers pixels 6..13, so 7 and 12 lie well inside the quarters, away from the seam
    // and the outer edge.
    const int probes[4][2] = {{7, 7}, {12, 7}, {7, 12}, {12, 12}};
    for (const Case& c : cases) {
        // Each case gets a clock and a stage of its own, so no sprite from an earlier case is in
        // the picture.
        TestClock clock;
        Stage stage;
        SpriteRenderer* sprite = AddSprite("Quarters", Quarters());
        sprite->transform()->SetLocalScale(c.scale);
        sprite->transform()->SetLocalRotation(Quaternion::Euler(0, 0, c.rotationZ));
        sprite->SetFlipX(c.flipX);
        sprite->SetFlipY(c.flipY);
        stage.Render();
        for (int i = 0; i < 4; ++i)
            EXPECT_PIXEL(*stage.target, probes[i][0], probes[i][1], c.expected[i], 0) << c.name << ", probe " << i;
    }
}

TEST(SpriteRendererTest, ParentTransformsApplyNonUniformly) {
    TestClock clock;
    Stage stage;
    GameObject* parent = GameObject::Create("Parent");
    // Doubles the width and halves the height, turning the 8 x 8 child into 16 x 4. The child
    // stays at the parent's origin, so only the parent's move to x = 1 shifts it.
    parent->transform()->SetLocalScale({2, 0.5f, 1});
    parent->transform()->SetLocalPosition({1, 0, 0});
    AddSprite("Child", Quarters(), {}, parent->transform());
    stage.Render();
    // 16 x 4 around (1, 0): x 3..18, y 8..11.
    EXPECT_PIXEL(*stage.target, 3, 8, Red, 0);
    EXPECT_PIXEL(*stage.target, 18, 11, White, 0);
    EXPECT_PIXEL(*stage.target, 2, 9, Empty, 0);
    EXPECT_PIXEL(*stage.target, 10, 12, Empty, 0);
    EXPECT_PIXEL(*stage.target, 10, 7, Empty, 0);
}

TEST(SpriteRendererTest, ColourTintsAndMaterialColourMultiplies) {
    TestClock clock;
    Stage stage;
    SpriteRenderer* sprite = AddSprite("Tinted", SpriteOf(Solid(20, 20, White), 1));
    sprite->SetColor(Color(1, 0.5f, 0, 0.5f));
    stage.Render();
    // (255, 128, 0) at half alpha over the transparent background: the colour weighted by alpha.
    EXPECT_PIXEL(*stage.target, 5, 5, Color32(128, 64, 0, 128), 1);
    sprite->material()->SetColor(Color(0, 1, 1, 1));
    // The expected red of 0 also needs the target to be cleared between renders, since a
    // half-transparent sprite would let the earlier red show through.
    stage.Render();
    EXPECT_PIXEL(*stage.target, 5, 5, Color32(0, 64, 0, 128), 1);
    // The copy is this renderer's own: the shared default is untouched.
    EXPECT_EQ(SpriteRenderer::DefaultSpriteMaterial()->color(), Color::white());
}

TEST(SpriteRendererTest, SortsBySortingLayerThenOrderThenHierarchy) {
    TestClock clock;
    SortingLayer::Add("Front");
    // Inserting at 0 puts Back behind Default, while Front was added after it. From back to front
    // the layers are Back, Default, Front.
    SortingLayer::Insert(0, "Back");
    Stage stage;
    auto red = SpriteOf(Solid(4, 4, Red), 1);
    auto green = SpriteOf(Solid(4, 4, Green), 1);
    auto blue = SpriteOf(Solid(4, 4, Blue), 1);

    SpriteRenderer* front = AddSprite("Front", red);
    front->SetSortingLayerName("Front");
    // The orders are chosen to contradict the layers: the front sprite has the lowest and the back
    // one the highest. Red can only win if the layer is compared first.
    front->SetSortingOrder(-100);
    SpriteRenderer* high = AddSprite("HighOrder", green);
    high->SetSortingOrder(100);
    SpriteRenderer* back = AddSprite("Back", blue);
    back->SetSortingLayerName("Back");
    back->SetSortingOrder(1000);
    stage.Render();
    EXPECT_PIXEL(*stage.target, 10, 10, Red, 0);
    // Now red and green share a layer and the order decides: 100 beats -100, so green is in front.
    front->SetSortingLayerName("Default");
    stage.Render();
    EXPECT_PIXEL(*stage.target, 10, 10, Green, 0);
    high->SetSortingLayerID(12345);  // unknown: Default
    // Drops green below red's -100. Red showing proves that both are compared within Default, as
    // the unknown id did not get a layer of its own.
    high->SetSortingOrder(-200);
    stage.Render();
    EXPECT_PIXEL(*stage.target, 10, 10, Red, 0);
    EXPECT_EQ(high->sortingLayerName(), "Default");
}

TEST(SpriteRendererTest, EqualOrdersDrawInHierarchyOrder) {
    TestClock clock;
    Stage stage;
    GameObject* root = GameObject::Create("Root");
    SpriteRenderer* first = AddSprite("First", SpriteOf(Solid(4, 4, Red), 1), {}, root->transform());
    SpriteRenderer* second = AddSprite("Second", SpriteOf(Solid(4, 4, Green), 1), {}, root->transform());
    AddSprite("UnderFirst", SpriteOf(Solid(2, 2, Blue), 1), {}, first->transform());
    stage.Render();
    // Later siblings in front; a child after its parent, before the parent's next sibling.
    EXPECT_PIXEL(*stage.target, 10, 10, Green, 0);
    // The draw order becomes Second, First, UnderFirst. All three overlap at the centre, where the
    // child's blue is on top.
    second->transform()->SetAsFirstSibling();
    stage.Render();
    EXPECT_PIXEL(*stage.target, 10, 10, Blue, 0);
    // First covers pixels 8..11 and its child only 9..10, so (8, 8) shows First itself, now in
    // front of Second's green.
    EXPECT_PIXEL(*stage.target, 8, 8, Red, 0);
}

TEST(SpriteRendererTest, SpriteMasksShowOrHideWhatSortsInTheirRange) {
    TestClock clock;
    Stage stage;
    // The mask's shape: the left half of its texture (the right half is below the cutoff).
    auto shape = Texture2D::Create(2, 1);
    // The second texel is as white as the first and differs only in alpha, so it must be alpha
    // that shapes the mask.
    shape->SetPixels32(std::vector<Color32>{{255, 255, 255, 255}, {255, 255, 255, 40}});
    shape->SetFilterMode(FilterMode::Point);
    shape->Apply();
    GameObject* maskObject = GameObject::Create("Mask");
    auto* mask = maskObject->AddComponent<SpriteMask>();
    mask->SetSprite(SpriteOf(shape, 0.1f));  // 20 x 10 units: the left half is x 0..9, y 5..14
    // The sorting orders set below limit the mask only while the custom range is active.
    mask->SetIsCustomRangeActive(true);
    mask->SetBackSortingOrder(500);
    mask->SetFrontSortingOrder(600);

    SpriteRenderer* inside = AddSprite("Inside", SpriteOf(Solid(20, 20, Red), 1));
    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    inside->SetSortingOrder(550);
    stage.Render();
    EXPECT_PIXEL(*stage.target, 5, 10, Red, 0);
    EXPECT_PIXEL(*stage.target, 15, 10, Empty, 0);  // alpha 40 is below the cutoff
    // Row 2 lies below the mask, whose rows are 5..14, so a sprite visible only inside it is
    // hidden there.
    EXPECT_PIXEL(*stage.target, 5, 2, Empty, 0);

    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    stage.Render();
    EXPECT_PIXEL(*stage.target, 5, 10, Empty, 0);
    EXPECT_PIXEL(*stage.target, 15, 10, Red, 0);

    // Back is exclusive, front inclusive; outside the range no mask applies.
    struct Case {
        int order;
        SpriteMaskInteraction interaction;
        // Expected colours at (5, 10), under the opaque part of the mask, and at (5, 2), beneath
        // the mask altogether.
        Color32 inMask, outOfMask;
    };
    // At 500 the mask does not reach the sprite, so there is no inside and it vanishes everywhere.
    // At 501 and 600 it is cut to the mask. At 601 no mask applies again, so a sprite wanting the
    // outside shows in full. The last row is in range but has no interaction set.
    const Case cases[] = {
        {500, SpriteMaskInteraction::VisibleInsideMask, Empty, Empty},
        {501, SpriteMaskInteraction::VisibleInsideMask, Red, Empty},
        {600, SpriteMaskInteraction::VisibleInsideMask, Red, Empty},
        {601, SpriteMaskInteraction::VisibleOutsideMask, Red, Red},
        {550, SpriteMaskInteraction::None, Red, Red},
    };
    for (const Case& c : cases) {
        inside->SetSortingOrder(c.order);
        inside->SetMaskInteraction(c.interaction);
        stage.Render();
        EXPECT_PIXEL(*stage.target, 5, 10, c.inMask, 0) << "order " << c.order;
        EXPECT_PIXEL(*stage.target, 5, 2, c.outOfMask, 0) << "order " << c.order;
    }

    // Without a range the mask applies to every order; a disabled mask to none.
    mask->SetIsCustomRangeActive(false);
    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    // Far outside the 500..600 range, so the sprite can only show if the range is really ignored.
    inside->SetSortingOrder(-3000);
    stage.Render();
    EXPECT_PIXEL(*stage.target, 5, 10, Red, 0);
    EXPECT_PIXEL(*stage.target, 5, 2, Empty, 0);
    // With no mask left in force, a sprite visible only inside a mask has nowhere to appear.
    mask->SetEnabled(false);
    stage.Render();
    EXPECT_PIXEL(*stage.target, 5, 10, Empty, 0);
}

TEST(SpriteRendererTest, SortingLayersComeBackToDefaultAfterShutdown) {
    {
        // The inner block ends this clock before the next one is made, so the checks below it see
        // a new start.
        TestClock clock;
        SortingLayer::Add("Extra");
        // Default and Extra only. Layers that other tests in the same process added must not still
        // be here.
        EXPECT_EQ(SortingLayer::layers().size(), 2u);
        // A duplicate name and an empty one are both refused with an exception.
        EXPECT_THROW(SortingLayer::Add("Extra"), ArgumentException);
        EXPECT_THROW(SortingLayer::Add(""), ArgumentException);
    }
    TestClock clock;
    ASSERT_EQ(SortingLayer::layers().size(), 1u);
    EXPECT_EQ(SortingLayer::layers()[0].name(), "Default");
    // A name that no layer has maps to the default id, which is how Extra, now gone, must behave.
    EXPECT_EQ(SortingLayer::NameToID("Extra"), SortingLayer::DefaultId);
}

}  // namespace SpriteRendererTests

/*
 * Checks the canvas from placement to draw list: how its rect follows the screen or a camera, in
 * what order canvases and graphics draw, and how groups and masks change what is drawn. Most tests
 * build a small hierarchy, update the canvases by a forced update or a clock frame, then collect a
 * UIDrawList and compare its commands. Changes to geometry, vertex colour or hierarchy are
 * followed by such an update before collecting, while some renderer and group settings are read at
 * collection itself. Local positions are measured from the canvas centre, so an unshifted node on
 * an 800 x 600 overlay lies at pixel (400, 300).
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"

using namespace Engine;
using namespace UiTest;

TEST(CanvasTest, OverlayCanvasWorldUnitsAreScreenPixels) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(1080, 1920);
    canvas->SetScaleFactor(2);
    RectTransform* rect = canvas->rectTransform();
    ExpectNear(rect->sizeDelta(), {540, 960});
    ExpectNear(rect->position(), {540, 960, 0});
    // The factor is applied as the rect's own scale: 540 x 960 units at scale 2 cover the 1080 x
    // 1920 pixels.
    ExpectNear(rect->localScale(), {2, 2, 2});
    ExpectRect(WorldRect(rect), Rect(0, 0, 1080, 1920));

    // A 100 x 50 child in the top-right corner of the canvas covers 200 x 100 screen pixels there.
    GameObject* child = Node("Child", rect, {100, 50});
    RT(child)->SetAnchorMin({1, 1});
    RT(child)->SetAnchorMax({1, 1});
    RT(child)->SetPivot({1, 1});
    RT(child)->SetAnchoredPosition({0, 0});
    // At 2 pixels per unit the child is 200 x 100 pixels, so it starts at 1080 - 200 = 880 and
    // 1920 - 100 = 1820.
    ExpectRect(WorldRect(RT(child)), Rect(880, 1820, 200, 100));
    Vector2 local;
    // Local points are measured from the pivot, here the top-right corner, so the screen's
    // top-right pixel maps to (0, 0). The camera is null because an overlay canvas has none.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(RT(child), {1080, 1920}, nullptr, local));
    ExpectNear(local, {0, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(RT(child), {900, 1850}, nullptr));
    // 870 is 10 pixels to the left of the child's edge at 880.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(RT(child), {870, 1850}, nullptr));

    // Values written to the canvas's rect are driven back to the screen at the next update.
    rect->SetSizeDelta({10, 10});
    rect->SetPosition({0, 0, 0});
    clock.Advance();
    ExpectRect(WorldRect(rect), Rect(0, 0, 1080, 1920));
    Screen::SetResolution(500, 400);
    clock.Advance();
    // The scale factor of 2 survives the resolution change, so 500 x 400 pixels give 250 x 200
    // units.
    ExpectNear(rect->sizeDelta(), {250, 200});
    ExpectRect(WorldRect(rect), Rect(0, 0, 500, 400));
}

TEST(CanvasTest, CameraCanvasSitsAtThePlaneDistanceAndFillsTheView) {
    TestClock clock;
    Screen::SetResolution(1000, 500);
    GameObject* eye = GameObject::Create("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    eye->transform()->SetPosition({3, 4, -10});

    GameObject* go = GameObject::CreateUI("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(25);
    canvas->SetScaleFactor(2);

    RectTransform* rect = canvas->rectTransform();
    // The camera sees 10 units high at aspect 2: a 20 x 10 area, filled by a 500 x 250 canvas.
    ExpectNear(rect->sizeDelta(), {500, 250});
    // The camera stands at z -10 and the plane distance is 25, which puts the canvas at z 15,
    // centred on the camera's x and y.
    ExpectNear(rect->position(), {3, 4, 15});
    // 10 world units over 250 canvas units make 0.04 per unit.
    ExpectNear(rect->lossyScale(), {0.04f, 0.04f, 0.04f});
    // The 20 x 10 view around (3, 4) starts at (3 - 10, 4 - 5).
    ExpectRect(WorldRect(rect), Rect(-7, -1, 20, 10));
    // Its corners land on the screen's corners through the camera.
    std::array<Vector3, 4> corners = rect->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right; the z of the result is the distance
    // from the camera, equal to the plane distance.
    ExpectNear(camera->WorldToScreenPoint(corners[0]), {0, 0, 25}, 0.01f);
    ExpectNear(camera->WorldToScreenPoint(corners[2]), {1000, 500, 25}, 0.01f);

    // Screen points map into the canvas through the camera.
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {500, 250}, camera, local));
    ExpectNear(local, {0, 0});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {1000, 500}, camera, local));
    ExpectNear(local, {250, 125});
    // The button covers canvas x -250..-150, which at 2 pixels per unit from the centre at 500 is
    // screen x 0..200. So x 100 hits and x 250 misses.
    GameObject* button = Node("button", rect, {100, 50}, {-200, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(RT(button), {100, 250}, camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(RT(button), {250, 250}, camera));
    // Padding narrows (or, negative, widens) the area.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(RT(button), {100, 250}, camera, {60, 0, 0, 0}));
    // -60 on the right extends the area to -90, which takes in screen x 250, canvas x -125.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(RT(button), {250, 250}, camera, {0, 0, -60, 0}));

    // Moving the camera moves the canvas with it at the next update.
    eye->transform()->SetPosition({0, 0, 0});
    clock.Advance();
    // Only the camera moved; the canvas keeps its 25 units in front of it, now at z 0 + 25.
    ExpectNear(rect->position(), {0, 0, 25});

    // Without a camera it behaves as an overlay.
    canvas->SetWorldCamera(nullptr);
    // The render mode is still ScreenSpaceCamera; losing the camera alone brings back pixel units
    // for the world rect.
    clock.Advance();
    ExpectRect(WorldRect(rect), Rect(0, 0, 1000, 500));
}

TEST(CanvasTest, WorldSpaceCanvasKeepsItsRect) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    canvas->SetRenderMode(RenderMode::WorldSpace);
    RectTransform* rect = canvas->rectTransform();
    rect->SetSizeDelta({4, 3});
    rect->SetPosition({1, 2, 3});
    // This frame would write the rect back to the screen in an overlay canvas; in world space the
    // values set above must survive it.
    clock.Advance();
    ExpectNear(rect->sizeDelta(), {4, 3});
    ExpectNear(rect->position(), {1, 2, 3});
}

namespace {

// Keeps only the graphics in draw order. A graphic drawn in several passes, such as a mask, would
// appear once for each command.
std::vector<const Graphic*> DrawnGraphics(const UIDrawList& list) {
    std::vector<const Graphic*> graphics;
    for (const UIDrawCommand& command : list.commands) graphics.push_back(command.graphic);
    return graphics;
}

// Without a size or position the image is 100 x 100 at its parent's centre, so images added this
// way overlap unless they are moved.
Image* AddImage(const char* name, Transform* parent, Vector2 size = {100, 100}, Vector2 position = {0, 0}) {
    return Node(name, parent, size, position)->AddComponent<Image>();
}

}  // namespace

TEST(CanvasTest, DrawListsFollowSortingOrderAndHierarchy) {
    TestClock clock;
    Canvas* a = OverlayCanvas(800, 600, "A");
    GameObject* bGo = GameObject::CreateUI("B");
    auto* b = bGo->AddComponent<Canvas>();
    // A negative order puts this canvas behind the first one although it was created later.
    b->SetSortingOrder(-1);

    Image* first = AddImage("first", a->transform());
    Image* inner = AddImage("inner", first->transform());
    // A nested canvas without its own sorting draws inline, in hierarchy order.
    GameObject* inlineGo = Node("inline", a->transform());
    inlineGo->AddComponent<Canvas>();
    Image* inlined = AddImage("inlined", inlineGo->transform());
    // With overrideSorting it draws on its own, by its own order.
    GameObject* overGo = Node("over", a->transform());
    auto* over = overGo->AddComponent<Canvas>();
    over->SetOverrideSorting(true);
    over->SetSortingOrder(5);
    Image* onTop = AddImage("onTop", overGo->transform());
    Image* last = AddImage("last", a->transform());
    Image* inB = AddImage("inB", b->transform());
    Canvas::ForceUpdateCanvases();

    // Sorting orders -1, 0 and 5. The inline canvas is absent because its graphics belong to the
    // list of its parent canvas.
    EXPECT_EQ(Canvas::GetCanvasesInDrawOrder(), (std::vector<Canvas*>{b, a, over}));
    // The render order is the position in that sorted list, not the sorting order that was set.
    EXPECT_EQ(b->renderOrder(), 0);
    EXPECT_EQ(a->renderOrder(), 1);
    EXPECT_EQ(over->renderOrder(), 2);

    UIDrawList list;
    a->CollectGraphics(list);
    EXPECT_EQ(DrawnGraphics(list), (std::vector<const Graphic*>{first, inner, inlined, last}));
    // Depth numbers the graphics of one list from 0 and runs on through the inline canvas, so
    // inlined gets 2 and last gets 3.
    EXPECT_EQ(first->depth(), 0);
    EXPECT_EQ(inner->depth(), 1);
    EXPECT_EQ(inlined->depth(), 2);
    EXPECT_EQ(last->depth(), 3);
    // The same list is passed again on purpose: collecting replaces its contents, so nothing from
    // the previous canvas may remain.
    over->CollectGraphics(list);
    EXPECT_EQ(DrawnGraphics(list), (std::vector<const Graphic*>{onTop}));
    // A canvas that sorts on its own also starts its depth at 0 again.
    EXPECT_EQ(onTop->depth(), 0);
    b->CollectGraphics(list);
    EXPECT_EQ(DrawnGraphics(list), (std::vector<const Graphic*>{inB}));

    // Reordering siblings, disabling a graphic and deactivating an object show in the next lists.
    last->transform()->SetAsFirstSibling();
    // Disabling the component drops just this graphic, while deactivating the object below takes
    // out its whole subtree.
    inner->SetEnabled(false);
    inlineGo->SetActive(false);
    clock.Advance();
    a->CollectGraphics(list);
    EXPECT_EQ(DrawnGraphics(list), (std::vector<const Graphic*>{last, first}));
    // A depth of -1 marks a graphic that is not drawn.
    EXPECT_EQ(inner->depth(), -1);
    EXPECT_EQ(inlined->depth(), -1);

    // Ties in sorting order draw in hierarchy order. A disabled canvas draws nothing of its own;
    // the nested one becomes a root.
    b->SetSortingOrder(0);
    // All three orders are read here without an update in between, so a change of sorting order
    // has to show at once.
    EXPECT_EQ(Canvas::GetCanvasesInDrawOrder(), (std::vector<Canvas*>{a, b, over}));
    a->SetEnabled(false);
    // The canvas named over was nested in the disabled one. With no enabled canvas above, it
    // counts as a root and still draws.
    EXPECT_EQ(Canvas::GetCanvasesInDrawOrder(), (std::vector<Canvas*>{b, over}));
    EXPECT_TRUE(over->isRootCanvas());
    EXPECT_EQ(first->depth(), -1);
    // No enabled canvas is left above this graphic, so it has none to belong to.
    EXPECT_EQ(first->canvas(), nullptr);
}

TEST(CanvasTest, CullTransparentMeshDropsAGraphicWhoseEveryVertexIsClear) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(400, 200);
    Image* image = AddImage("image", canvas->transform(), {50, 20}, {10, 5});
    image->SetColor(Color(1, 1, 1, 0));
    Canvas::ForceUpdateCanvases();
    UIDrawList list;
    // Without the flag a clear graphic still draws (its material may not care for the colour).
    canvas->CollectGraphics(list);
    EXPECT_EQ(DrawnGraphics(list), (std::vector<const Graphic*>{image}));

    // The flag acts when graphics are collected; no canvas update is needed between setting it and
    // seeing the command vanish.
    image->canvasRenderer()->SetCullTransparentMesh(true);
    canvas->CollectGraphics(list);
    EXPECT_TRUE(list.commands.empty());
    // A barely visible vertex colour keeps it; a clear tint multiplies every vertex away.
    image->SetColor(Color(1, 1, 1, 0.01f));
    // The image's colour is baked into its vertices, so the canvas is updated before the new alpha
    // can be seen.
    Canvas::ForceUpdateCanvases();
    canvas->CollectGraphics(list);
    EXPECT_EQ(DrawnGraphics(list), (std::vector<const Graphic*>{image}));
    // The renderer's tint is applied at collection instead, so 0.01 * 0 = 0 drops the graphic
    // without another update.
    image->canvasRenderer()->SetColor(Color(1, 1, 1, 0));
    canvas->CollectGraphics(list);
    EXPECT_TRUE(list.commands.empty());
}

TEST(CanvasTest, DrawListHoldsWorldVerticesColoursAndTextures) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(400, 200);
    canvas->SetScaleFactor(2);  // canvas 200 x 100 units, centre at pixel (200, 100)
    Image* image = AddImage("image", canvas->transform(), {50, 20}, {10, 5});
    auto sprite = MakeSprite(8, 4);
    image->SetSprite(sprite);
    image->SetColor(Color(1, 0.5f, 0, 0.5f));
    // A second colour, separate from the image's own, so that the alpha checked below proves the
    // two are multiplied.
    image->canvasRenderer()->SetColor(Color(1, 1, 1, 0.5f));
    Canvas::ForceUpdateCanvases();

    UIDrawList list;
    canvas->CollectGraphics(list);
    EXPECT_EQ(list.canvas, canvas);
    EXPECT_EQ(list.renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(list.camera, nullptr);
    ASSERT_EQ(list.commands.size(), 1u);
    // The reference stays valid because the list is not collected into again in this test.
    const UIDrawCommand& command = list.commands[0];
    EXPECT_EQ(command.texture, sprite->texture());
    EXPECT_EQ(command.vertexCount, 4u);
    ASSERT_EQ(command.indexCount, 6u);
    EXPECT_FALSE(command.hasClipRect);
    EXPECT_EQ(command.stencilOp, UIStencilOp::Keep);
    // Local (-25, -10)..(25, 10) around (10, 5) in canvas units is pixels (170, 90)..(270, 130).
    const std::vector<Vector3> expectedWorld = {{170, 90, 0}, {170, 130, 0}, {270, 130, 0}, {270, 90, 0}};
    // Canvas positions are in units from the canvas centre, before scaling: 10 - 25 = -15 to 10 +
    // 25 = 35 in x, and 5 - 10 = -5 to 5 + 10 = 15 in y.
    const std::vector<Vector2> expectedCanvas = {{-15, -5}, {-15, 15}, {35, 15}, {35, -5}};
    const std::vector<Vector2> expectedUv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const UIDrawVertex& v = list.vertices[command.firstVertex + i];
        ExpectNear(v.position, expectedWorld[i]);
        ExpectNear(v.canvasPosition, expectedCanvas[i]);
        ExpectNear(v.uv, expectedUv[i]);
        // The vertex colour (bytes) times the renderer's colour.
        EXPECT_NEAR(v.color.r, 1, 1e-3f);
        // 0.5 is stored as the byte 128, so the value read back is 128 / 255, about 0.502. With
        // the renderer's 0.5 the alpha becomes about 0.251.
        EXPECT_NEAR(v.color.g, 128.0f / 255.0f, 1e-3f);
        EXPECT_NEAR(v.color.a, 128.0f / 255.0f * 0.5f, 1e-3f);
    }
    // The quad's two triangles, as a triangle list: BL, TL, TR, TR, BR, BL.
    std::vector<std::uint32_t> indices(list.indices.begin() + command.firstIndex,
                                       list.indices.begin() + command.firstIndex + command.indexCount);
    // The indices count from the start of the list's vertex array, not from the command's first
    // vertex, so the expected ones are offset by it.
    const std::uint32_t f = command.firstVertex;
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{f, f + 1, f + 2, f + 2, f + 3, f}));
}

TEST(CanvasTest, CanvasGroupAlphaMultipliesDownAndIgnoreParentGroupsCutsTheChain) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    GameObject* outer = Node("outer", canvas->transform());
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    GameObject* middle = Node("middle", outer->transform());
    auto* middleGroup = middle->AddComponent<CanvasGroup>();
    middleGroup->SetAlpha(0.5f);
    Image* quarter = AddImage("quarter", middle->transform());
    GameObject* isolated = Node("isolated", middle->transform());
    auto* isolatedGroup = isolated->AddComponent<CanvasGroup>();
    isolatedGroup->SetAlpha(0.8f);
    // Cuts off the two groups above: the image below gets 0.8, not 0.8 * 0.5 * 0.5 = 0.2.
    isolatedGroup->SetIgnoreParentGroups(true);
    Image* own = AddImage("own", isolated->transform());
    Image* half = AddImage("half", outer->transform());
    Canvas::ForceUpdateCanvases();

    // Collects a fresh list on each call and reads the first vertex's alpha, which has the group
    // alpha multiplied in. It returns -1, which no drawn alpha can equal, when the graphic has no
    // command.
    auto drawnAlpha = [&](const Graphic* graphic) {
        UIDrawList list;
        canvas->CollectGraphics(list);
        for (const UIDrawCommand& c : list.commands)
            if (c.graphic == graphic) return list.vertices[c.firstVertex].color.a;
        return -1.0f;
    };
    // 0.5 from the outer group times 0.5 from the middle one.
    EXPECT_NEAR(drawnAlpha(quarter), 0.25f, 1e-4f);
    EXPECT_NEAR(drawnAlpha(own), 0.8f, 1e-4f);
    EXPECT_NEAR(drawnAlpha(half), 0.5f, 1e-4f);
    EXPECT_NEAR(quarter->canvasRenderer()->GetInheritedAlpha(), 0.25f, 1e-4f);
    EXPECT_NEAR(own->canvasRenderer()->GetInheritedAlpha(), 0.8f, 1e-4f);

    // A disabled group has no effect; values are clamped.
    middleGroup->SetEnabled(false);
    // The helper only collects and forces no update, so group changes must be picked up during
    // collection. With the middle group off, only the outer 0.5 remains.
    EXPECT_NEAR(drawnAlpha(quarter), 0.5f, 1e-4f);
    outerGroup->SetAlpha(3);
    EXPECT_FLOAT_EQ(outerGroup->alpha(), 1);
    EXPECT_NEAR(drawnAlpha(half), 1.0f, 1e-4f);

    // Interactable and raycast blocking follow the same chain.
    outerGroup->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::IsInteractableInHierarchy(quarter->gameObject()));
    // The isolated group ends the walk, so the outer group's setting does not reach this image.
    EXPECT_TRUE(CanvasGroup::IsInteractableInHierarchy(own->gameObject()));
    outerGroup->SetBlocksRaycasts(false);
    // (400, 300) is the centre of the screen, where both images lie, so only the groups decide the
    // two results.
    EXPECT_FALSE(half->Raycast({400, 300}, nullptr));
    EXPECT_TRUE(own->Raycast({400, 300}, nullptr));
}

TEST(CanvasTest, RectMask2DClipRectsNestAndCullWhatLiesOutside) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    GameObject* viewport = Node("viewport", canvas->transform(), {200, 100});  // (-100, -50)..(100, 50)
    auto* outerMask = viewport->AddComponent<RectMask2D>();
    GameObject* inner = Node("inner", viewport->transform(), {100, 100}, {50, 50});  // (0, 0)..(100, 100)
    auto* innerMask = inner->AddComponent<RectMask2D>();
    innerMask->SetSoftness({4, 2});
    Image* clipped = AddImage("clipped", inner->transform(), {40, 40});                  // around (50, 50)
    Image* outside = AddImage("outside", inner->transform(), {20, 20}, {-70, 0});        // x -30..-10 in canvas
    Image* direct = AddImage("direct", viewport->transform(), {20, 20}, {0, 0});
    Canvas::ForceUpdateCanvases();

    ExpectRect(outerMask->canvasRect(), Rect(-100, -50, 200, 100));
    ExpectRect(innerMask->canvasRect(), Rect(0, 0, 100, 100));
    ASSERT_TRUE(clipped->canvasRenderer()->hasRectClipping());
    // The overlap of both masks: the inner one is x 0..100, y 0..100, and the outer one ends at y
    // 50, which leaves a height of 50.
    ExpectRect(clipped->canvasRenderer()->clipRect(), Rect(0, 0, 100, 50));
    ExpectNear(clipped->canvasRenderer()->clippingSoftness(), {4, 2});
    ExpectRect(direct->canvasRenderer()->clipRect(), Rect(-100, -50, 200, 100));
    // The image spans x -30..-10 and the clip starts at x 0. Nothing of it can show, so it is
    // culled and gets no depth.
    EXPECT_TRUE(outside->canvasRenderer()->cull());
    EXPECT_EQ(outside->depth(), -1);
    EXPECT_FALSE(clipped->canvasRenderer()->cull());

    UIDrawList list;
    canvas->CollectGraphics(list);
    // Three images exist, but the culled one produces no command.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].graphic, clipped);
    EXPECT_TRUE(list.commands[0].hasClipRect);
    ExpectRect(list.commands[0].clipRect, Rect(0, 0, 100, 50));
    EXPECT_EQ(list.commands[1].graphic, direct);

    // Padding narrows the outer mask; moving content updates the clip and the culling next frame.
    outerMask->SetPadding({10, 0, 10, 20});
    RT(outside->gameObject())->SetAnchoredPosition({-40, -30});  // (0, 10)..(20, 30): inside again
    clock.Advance();
    // The padded outer mask is x -90..90 and y -50..30. Its overlap with the inner mask's (0,
    // 0)..(100, 100) is 90 x 30.
    ExpectRect(clipped->canvasRenderer()->clipRect(), Rect(0, 0, 90, 30));
    EXPECT_FALSE(outside->canvasRenderer()->cull());
    EXPECT_GE(outside->depth(), 0);

    // Disabling the masks removes the clipping.
    outerMask->SetEnabled(false);
    // Both masks have to go, since either one left enabled would still clip this image.
    innerMask->SetEnabled(false);
    clock.Advance();
    EXPECT_FALSE(clipped->canvasRenderer()->hasRectClipping());
}

TEST(CanvasTest, MasksBracketTheirChildrenWithStencilPasses) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    Image* maskImage = AddImage("mask", canvas->transform(), {200, 200});
    auto* mask = maskImage->gameObject()->AddComponent<Mask>();
    // The mask must still write its shape to the stencil when its graphic is hidden; only the
    // colour write is turned off.
    mask->SetShowMaskGraphic(false);
    Image* child = AddImage("child", maskImage->transform());
    Image* innerMaskImage = AddImage("innerMask", maskImage->transform(), {50, 50});
    innerMaskImage->gameObject()->AddComponent<Mask>();
    Image* deep = AddImage("deep", innerMaskImage->transform());
    Image* unmasked = AddImage("unmasked", maskImage->transform());
    // Stays in its place among the mask's children but is drawn with stencil ref 0, as if no mask
    // were above it.
    unmasked->SetMaskable(false);
    Image* after = AddImage("after", canvas->transform());
    Canvas::ForceUpdateCanvases();

    UIDrawList list;
    canvas->CollectGraphics(list);
    struct Expected {
        const Graphic* graphic;
        UIStencilOp op;
        int ref;
        bool colorWrite;
    };
    // Entering a mask increments from the ref outside it, so its children test against one more: 0
    // to 1 for the outer mask, 1 to 2 for the inner. Each mask comes again after its last
    // descendant with the same ref to take its level off, and that pass writes no colour. The
    // order matters, because a closing pass before deep would erase the level deep is tested
    // against.
    const std::vector<Expected> expected = {
        {maskImage, UIStencilOp::Increment, 0, false}, {child, UIStencilOp::Keep, 1, true},
        {innerMaskImage, UIStencilOp::Increment, 1, true}, {deep, UIStencilOp::Keep, 2, true},
        {innerMaskImage, UIStencilOp::Decrement, 1, false}, {unmasked, UIStencilOp::Keep, 0, true},
        {maskImage, UIStencilOp::Decrement, 0, false}, {after, UIStencilOp::Keep, 0, true},
    };
    // Stops the test on a wrong count, as the loop below indexes both vectors together.
    ASSERT_EQ(list.commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.commands[i].graphic, expected[i].graphic);
        EXPECT_EQ(list.commands[i].stencilOp, expected[i].op);
        EXPECT_EQ(list.commands[i].stencilRef, expected[i].ref);
        EXPECT_EQ(list.commands[i].colorWrite, expected[i].colorWrite);
    }
    // Rays outside the mask's rect do not reach its children.
    EXPECT_TRUE(child->Raycast({400, 300}, nullptr));
    EXPECT_FALSE(child->Raycast({560, 300}, nullptr));

    // A disabled mask draws as a plain graphic.
    mask->SetEnabled(false);
    // With the mask off there is no increment, so the child in the second command is back at ref
    // 0.
    canvas->CollectGraphics(list);
    EXPECT_EQ(list.commands[0].stencilOp, UIStencilOp::Keep);
    EXPECT_EQ(list.commands[1].stencilRef, 0);
}

// The batch walk remembers which of an object's components matter to it; a component added,
// removed or replaced by another of the same count shows in the next update.
TEST(CanvasTest, BatchWalkSeesComponentsAddedRemovedAndReplaced) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    GameObject* holder = Node("holder", canvas->transform());
    Image* image = AddImage("image", holder->transform());
    // Updates the canvases and returns a new list by value, so every call shows the hierarchy as
    // it is at that moment.
    auto drawn = [&] {
        Canvas::ForceUpdateCanvases();
        UIDrawList list;
        canvas->CollectGraphics(list);
        return list;
    };
    ASSERT_EQ(drawn().commands.size(), 1u);
    EXPECT_FLOAT_EQ(drawn().vertices[0].color.a, 1.0f);

    auto* group = holder->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(drawn().vertices[0].color.a, 0.5f);
    // Destroyed immediately, so the component is gone before the next walk; group must not be used
    // after this.
    Object::DestroyImmediate(group);
    EXPECT_FLOAT_EQ(drawn().vertices[0].color.a, 1.0f);

    // The graphic swapped for another kind at the same place among the components.
    GameObject* go = image->gameObject();
    // The object was fetched beforehand because the image pointer is dead from here on. The
    // replacement leaves the number of components unchanged, so a walk that compared counts alone
    // would miss it.
    Object::DestroyImmediate(image);
    auto* raw = go->AddComponent<RawImage>();
    ASSERT_EQ(drawn().commands.size(), 1u);
    EXPECT_EQ(drawn().commands[0].graphic, raw);

    // A mask on the holder brackets the graphic with stencil passes.
    holder->AddComponent<Image>();
    holder->AddComponent<Mask>();
    const UIDrawList masked = drawn();
    // The holder's image opens the mask, the raw image draws inside it, and the holder's image
    // closes it.
    ASSERT_EQ(masked.commands.size(), 3u);
    EXPECT_EQ(masked.commands[0].stencilOp, UIStencilOp::Increment);
    EXPECT_EQ(masked.commands[1].graphic, raw);
    EXPECT_EQ(masked.commands[1].stencilRef, 1);
}

TEST(CanvasTest, CanvasAndGroupWalksSeeComponentsAddedAndRemovedAfterTheyRan) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    GameObject* holder = Node("holder", canvas->transform());
    Image* image = AddImage("image", holder->transform());
    // Switching the object off and on makes the image go through enabling again, and each check of
    // its canvas after a change to the holder is preceded by this.
    auto reenable = [&] {
        image->gameObject()->SetActive(false);
        image->gameObject()->SetActive(true);
    };
    // Both walks have passed the holder once before it gains anything.
    ASSERT_EQ(image->canvas(), canvas);
    ASSERT_TRUE(CanvasGroup::IsInteractableInHierarchy(image->gameObject()));

    auto* nested = holder->AddComponent<Canvas>();
    reenable();
    // The nearest enabled canvas wins, while the nested canvas still reports the outer one as its
    // root.
    EXPECT_EQ(image->canvas(), nested);
    EXPECT_EQ(nested->rootCanvas(), canvas);
    auto* group = holder->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // No toggle is needed here: the walk over the groups has to find a newly added group by
    // itself.
    EXPECT_FALSE(CanvasGroup::IsInteractableInHierarchy(image->gameObject()));

    // Both pointers are dead after these two calls; the checks below reach the hierarchy only
    // through the image and the outer canvas.
    Object::DestroyImmediate(nested);
    Object::DestroyImmediate(group);
    reenable();
    EXPECT_EQ(image->canvas(), canvas);
    EXPECT_TRUE(CanvasGroup::IsInteractableInHierarchy(image->gameObject()));
    // A disabled canvas on the way is passed over, as before.
    auto* off = holder->AddComponent<Canvas>();
    off->SetEnabled(false);
    reenable();
    EXPECT_EQ(image->canvas(), canvas);
}

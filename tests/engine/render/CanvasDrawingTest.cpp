/*
 * Renders UI canvases into a 100 x 100 screen and probes single pixels to check images, masks,
 * group alpha, sorting and camera canvases. Screen100 prepares the screen and canvas drawing, Node
 * and AddImage build the hierarchy under a canvas, and Render() runs one frame and hands back the
 * screen texture for EXPECT_PIXEL. Shapes have simple sizes around the centre, so their pixel
 * spans can be worked out by hand. A test that changes something and renders again advances the
 * clock in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/window/CanvasDrawSource.h"

using namespace Engine;
using DrawTest::Solid;
using DrawTest::SpriteOf;

namespace CanvasDrawingTests {
namespace {

const Color32 Black(0, 0, 0, 255), Red(255, 0, 0, 255), Green(0, 255, 0, 255), Blue(0, 0, 255, 255),
    White(255, 255, 255, 255);

// The cast is unchecked, so it is valid only for objects made by GameObject::CreateUI, as all
// callers here do.
RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A 100 x 100 screen with an overlay canvas at scale 1: canvas (0, 0) is screen pixel (50, 50).
struct Screen100 {
    Screen100() {
        Screen::SetResolution(100, 100);
        // Render() only runs the camera renderer, so the canvas draw source has to be installed
        // before the first frame.
        CanvasDrawSource::Install();
    }
    Canvas* AddCanvas(const char* name, int order = 0) {
        GameObject* go = GameObject::CreateUI(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }
    // Returns a reference to the screen buffer's texture, not a copy. Finish probing one frame
    // before rendering the next.
    RenderTexture& Render() {
        CameraRenderer::RenderFrame();
        return ScreenBuffer::texture();
    }
};

// With the default anchors the position is measured from the parent's centre. Size 10 at (30, 30)
// directly under a canvas therefore covers pixels 75..84 on both axes.
GameObject* Node(const char* name, Transform* parent, Vector2 size, Vector2 position = {}) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RT(go)->SetSizeDelta(size);
    RT(go)->SetAnchoredPosition(position);
    return go;
}

// Without a sprite the image draws as a plain rectangle in its colour, which is what lets most
// tests compare exact colours.
Image* AddImage(const char* name, Transform* parent, Vector2 size, Color color = Color::white(),
                Vector2 position = {}) {
    auto* image = Node(name, parent, size, position)->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

// 6 x 6 texels, border 2: red corners, green edges, blue centre (pixels per unit 100).
std::shared_ptr<Sprite> NineSlice() {
    auto texture = Texture2D::Create(6, 6);
    std::vector<Color32> pixels;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Counts on how many axes the texel lies in the border: (0, 0) gives 2 and is a
            // corner, (3, 0) gives 1 and is an edge, (3, 3) gives 0 and is the centre.
            int edges = (x < 2 || x > 3) + (y < 2 || y > 3);
            pixels.push_back(edges == 2 ? Red : edges == 1 ? Green : Blue);
        }
    texture->SetPixels32(pixels);
    // Point filtering keeps neighbouring colours from blending where the centre and edges are
    // stretched, so the probes can use tolerance 0.
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return SpriteOf(texture, 100, {0.5f, 0.5f}, {2, 2, 2, 2});
}

}  // namespace

TEST(CanvasDrawingTest, SlicedImageKeepsItsBorderUnstretched) {
    TestClock clock;
    Screen100 screen;
    Canvas* canvas = screen.AddCanvas("Canvas");
    Image* image = AddImage("Panel", canvas->transform(), {40, 20});
    image->SetSprite(NineSlice());
    image->SetType(Image::Type::Sliced);
    RenderTexture& frame = screen.Render();
    // The panel spans pixels 30..69 by 40..59; corners stay 2 pixels, edges stretch.
    EXPECT_PIXEL(frame, 30, 40, Red, 0);
    // Columns 30 and 31 are the left corners, 32..67 the stretched edge and 68 and 69 the right
    // corners. The probes sit on both sides of these boundaries, so a border scaled with the panel
    // would fail.
    EXPECT_PIXEL(frame, 31, 41, Red, 0);
    EXPECT_PIXEL(frame, 32, 40, Green, 0);
    EXPECT_PIXEL(frame, 67, 58, Green, 0);
    EXPECT_PIXEL(frame, 68, 59, Red, 0);
    EXPECT_PIXEL(frame, 30, 50, Green, 0);
    EXPECT_PIXEL(frame, 50, 50, Blue, 0);
    EXPECT_PIXEL(frame, 29, 50, Black, 0);
    EXPECT_PIXEL(frame, 70, 50, Black, 0);

    // Without the centre the probe sees the black background, since nothing else lies under the
    // panel.
    image->SetFillCenter(false);
    clock.Advance();
    EXPECT_PIXEL(screen.Render(), 50, 50, Black, 0);
}

TEST(CanvasDrawingTest, FilledImageDrawsItsFillAmount) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        // Probes at (35, 50), (64, 50), (45, 35), (45, 64): left, right, bottom, top.
        bool drawn[4];
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.5f, {true, false, true, true}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {false, true, false, false}},
        {Image::FillMethod::Vertical, 0, 0.3f, {false, false, true, false}},
        {Image::FillMethod::Horizontal, 0, 1.0f, {true, true, true, true}},
        {Image::FillMethod::Horizontal, 0, 0.0f, {false, false, false, false}},
    };
    const int probes[4][2] = {{35, 50}, {64, 50}, {45, 35}, {45, 64}};
    for (const Case& c : cases) {
        // Clock, screen and canvas are built anew for each case. The empty bar comes right after
        // the full one, so its black probes would fail if the earlier bar were still drawn.
        TestClock clock;
        Screen100 screen;
        Canvas* canvas = screen.AddCanvas("Canvas");
        Image* image = AddImage("Bar", canvas->transform(), {40, 40}, Color::green());
        // The white sprite leaves the green tint unchanged when the two are multiplied.
        image->SetSprite(SpriteOf(Solid(4, 4, White), 100));
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        // The bar spans 30..69 on both axes. Amount 0.25 from origin 1 fills 10 columns on the
        // right, 60..69, so only the probe at x = 64 is hit. Vertical 0.3 fills 12 rows from the
        // bottom, 30..41, so only the probe at y = 35 is hit.
        image->SetFillAmount(c.amount);
        RenderTexture& frame = screen.Render();
        for (int i = 0; i < 4; ++i)
            EXPECT_PIXEL(frame, probes[i][0], probes[i][1], c.drawn[i] ? Green : Black, 0)
                << "amount " << c.amount << ", probe " << i;
    }
}

TEST(CanvasDrawingTest, MaskShowsChildrenOnlyInsideItsGraphic) {
    TestClock clock;
    Screen100 screen;
    Canvas* canvas = screen.AddCanvas("Canvas");
    Image* maskImage = AddImage("Mask", canvas->transform(), {20, 20}, Color::red());
    auto* mask = maskImage->gameObject()->AddComponent<Mask>();
    Image* child = AddImage("Child", maskImage->transform(), {60, 60}, Color::blue());
    Image* sibling = AddImage("After", canvas->transform(), {10, 10}, Color::green(), {30, 30});
    // The mask covers 40..59 and the child 20..79. The probes at x = 39 and x = 75 are inside the
    // child but outside the mask, so black there shows clipping.
    RenderTexture& frame = screen.Render();
    EXPECT_PIXEL(frame, 50, 50, Blue, 0);
    EXPECT_PIXEL(frame, 41, 41, Blue, 0);
    EXPECT_PIXEL(frame, 39, 50, Black, 0);
    EXPECT_PIXEL(frame, 75, 50, Black, 0);
    // Drawing after the masked children is not masked.
    EXPECT_PIXEL(frame, 80, 80, Green, 0);

    // Hiding the mask graphic keeps the clipping; the children show over the background.
    mask->SetShowMaskGraphic(false);
    // Half transparency reveals what lies beneath: blue over black gives about 128 blue and no
    // red. A mask graphic that was still drawn would add red.
    child->SetColor(Color(0, 0, 1, 0.5f));
    clock.Advance();
    EXPECT_PIXEL(screen.Render(), 50, 50, Color32(0, 0, 128, 255), 1);
    (void)sibling;
}

TEST(CanvasDrawingTest, NestedMasksIntersect) {
    TestClock clock;
    Screen100 screen;
    Canvas* canvas = screen.AddCanvas("Canvas");
    Image* outer = AddImage("Outer", canvas->transform(), {40, 40}, Color::red(), {-10, 0});
    outer->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* inner = AddImage("Inner", outer->transform(), {40, 40}, Color::red(), {20, 0});
    inner->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // Content is centred on the inner mask at x = 60 and spans 10..109, so it covers all four
    // probes and the black ones are due to the masks. Pixel 30 is inside the outer mask only, 65
    // inside the inner one only.
    AddImage("Content", inner->transform(), {100, 100}, Color::green());
    RenderTexture& frame = screen.Render();
    // Outer covers x 20..59, inner x 40..79: only x 40..59 shows.
    EXPECT_PIXEL(frame, 45, 50, Green, 0);
    EXPECT_PIXEL(frame, 58, 50, Green, 0);
    EXPECT_PIXEL(frame, 30, 50, Black, 0);
    EXPECT_PIXEL(frame, 65, 50, Black, 0);
}

TEST(CanvasDrawingTest, RectMask2DClipsItsChildren) {
    TestClock clock;
    Screen100 screen;
    Canvas* canvas = screen.AddCanvas("Canvas");
    GameObject* viewport = Node("Viewport", canvas->transform(), {30, 30});
    // Clips to the object's rectangle, pixels 35..64, and needs no graphic on it, unlike the Mask
    // tests. The content spans 10..89, so it would reach the probes at 33 and 66 if it were not
    // clipped.
    viewport->AddComponent<RectMask2D>();
    AddImage("Content", viewport->transform(), {80, 80}, Color::red());
    RenderTexture& frame = screen.Render();
    EXPECT_PIXEL(frame, 36, 36, Red, 0);
    EXPECT_PIXEL(frame, 63, 63, Red, 0);
    EXPECT_PIXEL(frame, 33, 50, Black, 0);
    EXPECT_PIXEL(frame, 50, 66, Black, 0);
}

TEST(CanvasDrawingTest, CanvasGroupAlphaFadesEverythingUnderIt) {
    TestClock clock;
    Screen100 screen;
    Canvas* canvas = screen.AddCanvas("Canvas");
    GameObject* group = Node("Group", canvas->transform(), {100, 100});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    AddImage("Panel", group->transform(), {40, 40}, Color::white());
    AddImage("HalfPanel", group->transform(), {10, 10}, Color(1, 0, 0, 0.5f), {30, 0});
    RenderTexture& frame = screen.Render();
    // Group alpha multiplies each graphic's own alpha. White at 0.5 over black gives about 128,
    // and red at 0.5 x 0.5 = 0.25 gives about 64. HalfPanel covers x 75..84, clear of Panel's
    // 30..69, so it blends with the background alone.
    EXPECT_PIXEL(frame, 50, 50, Color32(128, 128, 128, 255), 1);
    EXPECT_PIXEL(frame, 80, 50, Color32(64, 0, 0, 255), 1);
}

TEST(CanvasDrawingTest, CanvasesDrawInSortingOrder) {
    TestClock clock;
    Screen100 screen;
    // The canvas with the higher order is created first, so creation order would put blue on top.
    // Red at the centre shows that the sorting order decides.
    Canvas* upper = screen.AddCanvas("Upper", 5);
    AddImage("Red", upper->transform(), {20, 20}, Color::red());
    Canvas* lower = screen.AddCanvas("Lower", -5);
    AddImage("Blue", lower->transform(), {40, 40}, Color::blue());
    RenderTexture& frame = screen.Render();
    EXPECT_PIXEL(frame, 50, 50, Red, 0);
    EXPECT_PIXEL(frame, 35, 35, Blue, 0);
    // Raising the blue canvas from -5 to 10 puts it above the red one at 5 and swaps the colour at
    // the centre.
    lower->SetSortingOrder(10);
    clock.Advance();
    EXPECT_PIXEL(screen.Render(), 50, 50, Blue, 0);
}

TEST(CanvasDrawingTest, RawImageShowsItsUvRect) {
    TestClock clock;
    Screen100 screen;
    Canvas* canvas = screen.AddCanvas("Canvas");
    auto texture = Texture2D::Create(2, 1);
    texture->SetPixels32(std::vector<Color32>{Red, Blue});
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    auto* raw = Node("Raw", canvas->transform(), {20, 20})->AddComponent<RawImage>();
    raw->SetTexture(texture);
    RenderTexture& frame = screen.Render();
    EXPECT_PIXEL(frame, 42, 50, Red, 0);
    EXPECT_PIXEL(frame, 58, 50, Blue, 0);
    // At first each texel fills 10 columns, red 40..49 and blue 50..59. Selecting the right half
    // of the texture stretches the blue texel over the whole image, so x = 42 turns blue.
    raw->SetUvRect(Rect(0.5f, 0, 0.5f, 1));
    clock.Advance();
    EXPECT_PIXEL(screen.Render(), 42, 50, Blue, 0);
}

TEST(CanvasDrawingTest, CameraCanvasDrawsWithItsCameraIntoItsTarget) {
    TestClock clock;
    Screen100 screen;
    // The layer needs its name before GetMask and NameToLayer look it up below.
    LayerMask::SetLayerName(10, "Deco");
    auto target = RenderTexture::Create(50, 50);
    // Size 25 shows 50 world units over the 50 pixel target, one unit per pixel, so the 10 x 10
    // sticker covers 20..29. The helper clears to transparent, which is why the untouched pixel
    // (5, 5) has alpha 0.
    Camera* camera = DrawTest::MakeCamera("CanvasCam", 25, target);
    camera->SetCullingMask(LayerMask::GetMask("Deco"));
    Canvas* canvas = screen.AddCanvas("Deco");
    canvas->gameObject()->SetLayer(LayerMask::NameToLayer("Deco"));
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5);
    Image* image = AddImage("Sticker", canvas->transform(), {10, 10}, Color::green());
    image->gameObject()->SetLayer(LayerMask::NameToLayer("Deco"));
    RenderTexture& frame = screen.Render();
    EXPECT_PIXEL(*target, 25, 25, Green, 0);
    EXPECT_PIXEL(*target, 5, 5, Color32(0, 0, 0, 0), 0);
    // Not on the screen: its camera draws it.
    EXPECT_PIXEL(frame, 50, 50, Black, 0);

    // The camera now leaves out the Deco layer. Its target is cleared again on the next frame, so
    // the centre goes back to transparent instead of keeping the old green.
    camera->SetCullingMask(LayerMask::GetMask("Default"));
    clock.Advance();
    screen.Render();
    EXPECT_PIXEL(*target, 25, 25, Color32(0, 0, 0, 0), 0);
}

TEST(CanvasDrawingTest, GraphicsOutsideTheMaskDrawOverItsArea) {
    TestClock clock;
    Screen100 screen;
    Canvas* canvas = screen.AddCanvas("Canvas");
    Image* maskImage = AddImage("Mask", canvas->transform(), {20, 20}, Color::red());
    maskImage->gameObject()->AddComponent<Mask>();
    AddImage("Child", maskImage->transform(), {60, 60}, Color::blue());
    // Not maskable: drawn whole although it sits under the mask, inside its area as well.
    Image* free = AddImage("Free", maskImage->transform(), {80, 4}, Color::white());
    free->SetMaskable(false);
    // A later sibling over the masked area is drawn there too.
    AddImage("Over", canvas->transform(), {4, 4}, Color::green(), {6, 6});
    // Free covers x 10..89 and y 48..51, so (15, 50) lies beyond both the mask and the child,
    // while (45, 45) is below the strip and still shows the child. Over covers 54..57 on both
    // axes, inside the mask's 40..59.
    RenderTexture& frame = screen.Render();
    const Color32 white(255, 255, 255, 255);
    EXPECT_PIXEL(frame, 45, 50, white, 0);  // inside the mask's area
    EXPECT_PIXEL(frame, 15, 50, white, 0);  // outside it
    EXPECT_PIXEL(frame, 45, 45, Blue, 0);
    EXPECT_PIXEL(frame, 56, 56, Green, 0);
}

}  // namespace CanvasDrawingTests

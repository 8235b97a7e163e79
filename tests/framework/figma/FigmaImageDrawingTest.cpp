#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIDrawList.h"
#include "framework/figma/FigmaImage.h"
#include "tests/engine/render/DrawTestSupport.h"

using namespace Engine;
using Brivel::Figma::FigmaImage;

namespace {

constexpr float Pi = 3.14159265f;
const Color32 Clear(0, 0, 0, 0), Red(255, 0, 0, 255), Blue(0, 0, 255, 255), Green(0, 255, 0, 255);

RectTransform* FigmaDrawRect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A transparent picture of `width` x `height` pixels with the image filling it, one pixel a unit.
struct FigmaFrame {
    FigmaFrame(int width, int height) : width(width), height(height) {
        Screen::SetResolution(width, height);
        canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
        image = Add(canvas->transform(), {static_cast<float>(width), static_cast<float>(height)});
        image->SetFillColor(Color::red());
    }

    static FigmaImage* Add(Transform* parent, Vector2 size, Vector2 position = {}) {
        GameObject* go = GameObject::CreateUI("Figma", parent);
        FigmaDrawRect(go)->SetSizeDelta(size);
        FigmaDrawRect(go)->SetAnchoredPosition(position);
        return go->AddComponent<FigmaImage>();
    }

    std::shared_ptr<RenderTexture> Draw() {
        Canvas::ForceUpdateCanvases();
        UIDrawList list;
        canvas->CollectGraphics(list);
        auto frame = RenderTexture::Create(width, height);
        std::vector<std::uint8_t> stencil(static_cast<std::size_t>(width) * height);
        RenderTarget target = RenderTarget::Of(*frame);
        target.stencil = stencil.data();
        CameraRenderer::DrawCanvas(list, target, PixelProjection::Overlay());
        return frame;
    }

    TestClock clock;
    int width;
    int height;
    Canvas* canvas = nullptr;
    FigmaImage* image = nullptr;
};

std::shared_ptr<Sprite> FigmaSpriteOf(std::vector<Color32> pixels, int width, int height, FilterMode filter,
                                      TextureWrapMode wrap) {
    auto texture = Texture2D::Create(width, height);
    texture->SetPixels32(pixels);
    texture->SetFilterMode(filter);
    texture->SetWrapMode(wrap);
    texture->Apply();
    return Sprite::Create(texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), {0.5f, 0.5f});
}

}  // namespace

// Each corner is rounded by its own radius (top-left, top-right, bottom-right, bottom-left): a
// pixel k steps in along the corner's diagonal lies outside the curve for k = 0.2 r and inside
// for k = 0.35 r. Row 0 is the picture's bottom.
TEST(FigmaImageDrawingTest, EachCornerTakesItsOwnRadius) {
    FigmaFrame frame(100, 60);
    frame.image->SetCornerRadius({10, 20, 25, 0});
    auto picture = frame.Draw();
    struct Corner {
        const char* name;
        int x, y, stepX, stepY;
        float radius;
    };
    const Corner corners[] = {
        {"top-left", 0, 59, 1, -1, 10},
        {"top-right", 99, 59, -1, -1, 20},
        {"bottom-right", 99, 0, -1, 1, 25},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        const int outside = static_cast<int>(0.2f * c.radius), inside = static_cast<int>(0.35f * c.radius);
        EXPECT_PIXEL(*picture, c.x, c.y, Clear, 0);
        EXPECT_PIXEL(*picture, c.x + c.stepX * outside, c.y + c.stepY * outside, Clear, 0);
        EXPECT_PIXEL(*picture, c.x + c.stepX * inside, c.y + c.stepY * inside, Red, 0);
    }
    // Square at the bottom-left; the top-left's smaller radius fills what the top-right's cuts.
    EXPECT_PIXEL(*picture, 0, 0, Red, 0);
    EXPECT_PIXEL(*picture, 4, 55, Red, 0);
    EXPECT_PIXEL(*picture, 95, 55, Clear, 0);

    // Radii past half the shorter side make a stadium, not a broken shape.
    frame.image->SetCornerRadius({1000, 1000, 1000, 1000});
    picture = frame.Draw();
    EXPECT_PIXEL(*picture, 0, 30, Red, 2);
    EXPECT_PIXEL(*picture, 0, 15, Clear, 0);
    EXPECT_PIXEL(*picture, 50, 59, Red, 0);
    EXPECT_PIXEL(*picture, 50, 0, Red, 0);
    EXPECT_PIXEL(*picture, 99, 44, Clear, 0);
}

TEST(FigmaImageDrawingTest, EllipseRingAndArc) {
    FigmaFrame oval(100, 60);
    oval.image->SetShape(FigmaImage::ShapeType::Ellipse);
    auto picture = oval.Draw();
    EXPECT_PIXEL(*picture, 50, 30, Red, 0);
    EXPECT_PIXEL(*picture, 2, 30, Red, 0);
    EXPECT_PIXEL(*picture, 10, 30, Red, 0);
    EXPECT_PIXEL(*picture, 10, 5, Clear, 0);
    EXPECT_PIXEL(*picture, 0, 0, Clear, 0);
    EXPECT_PIXEL(*picture, 50, 59, Red, 0);

    struct Arc {
        const char* name;
        float start, end;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    // Clockwise on screen from +x: a quarter from 0 covers the bottom-right.
    const Arc arcs[] = {
        {"bottom-right quarter", 0, Pi / 2, false, false, false, true},
        {"bottom-left quarter", Pi / 2, Pi, false, false, true, false},
        {"top-right quarter from a negative start", -Pi / 2, 0, false, true, false, false},
        {"three quarters", 0, 3 * Pi / 2, true, false, true, true},
        {"wrapping past +x", 5, 1, false, true, false, true},
    };
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.name);
        FigmaFrame frame(100, 100);
        frame.image->SetShape(FigmaImage::ShapeType::Ellipse);
        frame.image->SetEllipseInnerRadius(0.5f);
        frame.image->SetEllipseArcAngleRange({a.start, a.end});
        picture = frame.Draw();
        // Probes in the ring, 37 units from the centre along each diagonal.
        auto probe = [&](int x, int y, bool drawn) { EXPECT_PIXEL(*picture, x, y, drawn ? Red : Clear, 0); };
        probe(24, 75, a.topLeft);
        probe(75, 75, a.topRight);
        probe(24, 24, a.bottomLeft);
        probe(75, 24, a.bottomRight);
        // The hole.
        probe(50, 50, false);
        probe(60, 50, false);
    }

    FigmaFrame ring(100, 100);
    ring.image->SetShape(FigmaImage::ShapeType::Ellipse);
    ring.image->SetEllipseInnerRadius(0.5f);
    picture = ring.Draw();
    EXPECT_PIXEL(*picture, 50, 50, Clear, 0);
    EXPECT_PIXEL(*picture, 50, 65, Clear, 0);
    EXPECT_PIXEL(*picture, 50, 87, Red, 0);
    EXPECT_PIXEL(*picture, 50, 95, Red, 0);
    EXPECT_PIXEL(*picture, 87, 50, Red, 0);
    // The outline fades over one pixel: on the diagonal the circle passes through pixel 85.
    EXPECT_PIXEL(*picture, 84, 84, Red, 0);
    const Color32 edge = DrawTest::PixelAt(*picture, 85, 85);
    EXPECT_GT(edge.a, 20);
    EXPECT_LT(edge.a, 235);
    EXPECT_EQ(edge.r, edge.a);
    EXPECT_PIXEL(*picture, 86, 86, Clear, 0);
}

// The stroke lies inside the outline, StrokeWidth units wide, over the fill, and follows a
// rounded corner.
TEST(FigmaImageDrawingTest, StrokeBandLiesInsideTheOutline) {
    FigmaFrame frame(60, 40);
    frame.image->SetStrokeWidth(4);
    frame.image->SetStrokeColor(Color::blue());
    frame.image->SetCornerRadius({10, 10, 10, 10});
    auto picture = frame.Draw();
    EXPECT_PIXEL(*picture, 0, 20, Blue, 0);
    EXPECT_PIXEL(*picture, 3, 20, Blue, 0);
    EXPECT_PIXEL(*picture, 4, 20, Red, 0);
    EXPECT_PIXEL(*picture, 30, 20, Red, 0);
    EXPECT_PIXEL(*picture, 30, 39, Blue, 0);
    EXPECT_PIXEL(*picture, 30, 35, Red, 0);
    EXPECT_PIXEL(*picture, 59, 20, Blue, 0);
    // The corner is cut and the band bends round it.
    EXPECT_PIXEL(*picture, 0, 0, Clear, 0);
    EXPECT_PIXEL(*picture, 4, 4, Blue, 0);
    EXPECT_PIXEL(*picture, 8, 8, Red, 0);

    // A half-transparent stroke shows the fill through it.
    frame.image->SetStrokeColor(Color(0, 0, 1, 0.5f));
    picture = frame.Draw();
    EXPECT_PIXEL(*picture, 1, 20, Color32(128, 0, 127, 255), 1);
}

TEST(FigmaImageDrawingTest, GradientsRunBetweenTheirHandles) {
    Gradient redToBlue;
    redToBlue.SetKeys({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {1, 1}});

    // Handles are normalised from the top-left: from the top edge down to the bottom one.
    FigmaFrame linear(100, 100);
    linear.image->SetFill(FigmaImage::FillStyle::LinearGradient);
    linear.image->SetFillGradient(redToBlue);
    linear.image->SetGradientHandlePositions({{0.5f, 0}, {0.5f, 1}, {0, 0}});
    auto picture = linear.Draw();
    EXPECT_PIXEL(*picture, 50, 99, Red, 2);
    EXPECT_PIXEL(*picture, 50, 0, Blue, 2);
    EXPECT_PIXEL(*picture, 10, 50, Color32(129, 0, 126, 255), 2);
    EXPECT_PIXEL(*picture, 90, 74, Color32(190, 0, 65, 255), 2);

    // Radial round the centre, half the width across and a quarter of the height up.
    FigmaFrame radial(100, 100);
    radial.image->SetFill(FigmaImage::FillStyle::RadialGradient);
    radial.image->SetFillGradient(redToBlue);
    radial.image->SetGradientHandlePositions({{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 0.75f}});
    picture = radial.Draw();
    EXPECT_PIXEL(*picture, 49, 49, Red, 8);
    EXPECT_PIXEL(*picture, 74, 50, Color32(130, 0, 125, 255), 3);
    EXPECT_PIXEL(*picture, 50, 25, Color32(5, 0, 250, 255), 3);
    EXPECT_PIXEL(*picture, 50, 37, Color32(127, 0, 128, 255), 3);
    EXPECT_PIXEL(*picture, 99, 99, Blue, 0);
}

// A fitted sprite leaves the bands beyond it transparent; a tiled one repeats even when its
// texture clamps.
TEST(FigmaImageDrawingTest, SpriteFitsClampsAndTiles) {
    FigmaFrame frame(40, 40);
    frame.image->SetFillColor(Color::white());
    frame.image->SetSprite(
        FigmaSpriteOf(std::vector<Color32>(200, Green), 20, 10, FilterMode::Bilinear, TextureWrapMode::Repeat));
    frame.image->SetScaleMode(FigmaImage::ImageScaleMode::Fit);
    auto picture = frame.Draw();
    EXPECT_PIXEL(*picture, 20, 5, Clear, 0);
    EXPECT_PIXEL(*picture, 20, 12, Green, 0);
    EXPECT_PIXEL(*picture, 20, 27, Green, 0);
    EXPECT_PIXEL(*picture, 20, 35, Clear, 0);
    EXPECT_PIXEL(*picture, 0, 20, Green, 0);

    frame.image->SetScaleMode(FigmaImage::ImageScaleMode::Fill);
    frame.image->SetVerticesDirty();
    picture = frame.Draw();
    EXPECT_PIXEL(*picture, 20, 5, Green, 0);
    EXPECT_PIXEL(*picture, 20, 35, Green, 0);

    // Red and blue halves, a tile 10 units wide: four tiles across.
    FigmaFrame tiles(40, 10);
    tiles.image->SetFillColor(Color::white());
    tiles.image->SetSprite(FigmaSpriteOf({Red, Blue}, 2, 1, FilterMode::Point, TextureWrapMode::Clamp));
    tiles.image->SetScaleMode(FigmaImage::ImageScaleMode::Tile);
    tiles.image->SetImageScaleFactor(5);
    picture = tiles.Draw();
    for (int tile = 0; tile < 4; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        EXPECT_PIXEL(*picture, tile * 10 + 2, 5, Red, 0);
        EXPECT_PIXEL(*picture, tile * 10 + 7, 5, Blue, 0);
    }

    // The tint multiplies everything.
    tiles.image->SetColor(Color(1, 1, 1, 0.5f));
    picture = tiles.Draw();
    EXPECT_PIXEL(*picture, 2, 5, Color32(128, 0, 0, 128), 1);
}

TEST(FigmaImageDrawingTest, RectMask2DClipsTheShape) {
    FigmaFrame frame(100, 100);
    frame.image->gameObject()->SetActive(false);
    GameObject* clip = GameObject::CreateUI("Clip", frame.canvas->transform());
    FigmaDrawRect(clip)->SetSizeDelta({50, 100});
    FigmaDrawRect(clip)->SetAnchoredPosition({-25, 0});
    clip->AddComponent<RectMask2D>();
    FigmaImage* clipped = FigmaFrame::Add(clip->transform(), {100, 100}, {25, 0});
    clipped->SetShape(FigmaImage::ShapeType::Ellipse);
    clipped->SetFillColor(Color::blue());
    auto picture = frame.Draw();
    EXPECT_PIXEL(*picture, 10, 50, Blue, 0);
    EXPECT_PIXEL(*picture, 49, 50, Blue, 0);
    EXPECT_PIXEL(*picture, 50, 50, Clear, 0);
    EXPECT_PIXEL(*picture, 90, 50, Clear, 0);
    EXPECT_PIXEL(*picture, 2, 2, Clear, 0) << "outside the ellipse";
}

/*
 * Checks what a FigmaImage hands to the renderer, the mesh and the material's properties and
 * keywords, without drawing a pixel. A test puts an image on a fresh overlay canvas, changes it
 * through its setters, forces a canvas update and then reads the results back. Setters mark the
 * material dirty, and the update carries the state over, so most values can be read just after it;
 * four properties are written at once and are checked before it. The screen resolution and the
 * active colour palette are static state shared by the tests, so a test that depends on one sets
 * it first.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/figma/FigmaImage.h"
#include "framework/figma/FigmaImageShader.h"
#include "framework/figma/FillColorSetter.h"
#include "framework/figma/GradientColorSetter.h"

using namespace Engine;
using Brivel::Figma::FigmaImage;
using Brivel::Figma::FigmaImageShader;

namespace {

// The cast is unchecked, so the object must come from GameObject::CreateUI, as those in this file
// do.
RectTransform* FigmaRect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// An overlay canvas on a screen of that many pixels, canvas units being pixels.
Canvas* MakeCanvas(int width, int height) {
    // Set before the canvas is created, so that the canvas starts out with this screen size.
    Screen::SetResolution(width, height);
    return GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
}

// The rectangle gets its size before the component is added. The size delta is the full size as
// long as the anchors coincide, and the mesh test relies on that when it expects corners at half
// the size either side of the origin.
FigmaImage* AddFigmaImage(Transform* parent, Vector2 size, Vector2 position = {}) {
    GameObject* go = GameObject::CreateUI("Figma", parent);
    FigmaRect(go)->SetSizeDelta(size);
    FigmaRect(go)->SetAnchoredPosition(position);
    return go->AddComponent<FigmaImage>();
}

// A sprite in a single colour: the mesh test uses just its proportions, which decide the texture
// coordinates. One factor is widened before the multiplication, so the pixel count is computed as
// size_t.
std::shared_ptr<Sprite> SpriteOfSize(int width, int height, Color32 color = {0, 255, 0, 255}) {
    auto texture = Texture2D::Create(width, height);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height, color);
    texture->SetPixels32(pixels);
    texture->Apply();
    return Sprite::Create(texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), {0.5f, 0.5f});
}

// The material as the UI system hands it to the shader after the frame's canvas update.
std::shared_ptr<Material> DrawnMaterial(FigmaImage* image) {
    // Without the update the material would lack what waits for the material step, such as the
    // keywords of setters called since the last one.
    Canvas::ForceUpdateCanvases();
    return image->materialForRendering();
}

// Gives a reference and not a copy, so a later canvas update may change the mesh the caller is
// looking at.
const Mesh& DrawnMesh(FigmaImage* image) {
    Canvas::ForceUpdateCanvases();
    return image->canvasRenderer()->mesh();
}

// The expected lists are in alphabetical order, whatever the order of the setters. Comparing whole
// lists also catches a keyword that should have gone.
std::vector<std::string> KeywordsOf(const Material& material) { return material.shaderKeywords(); }

// The tolerance absorbs float rounding, yet is far finer than the 0.001 by which a round ellipse
// is widened, so 100 and 100.001 still count as different.
void ExpectFigmaVector(Vector4 actual, Vector4 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
}

}  // namespace

// The mesh and the material step for the layer kinds the screens use: uv0 by scale mode, the
// width the ellipse shader gets, the radii in the shader's order and the arc switch.
TEST(FigmaImageTest, MeshAndMaterialFollowTheLayer) {
    // One layer setup and what must come of it. The optional sprite is given as width and height
    // in pixels, and setup runs after the sprite is assigned but before the first canvas update.
    struct Case {
        const char* name;
        Vector2 size;
        std::optional<std::array<int, 2>> sprite;
        std::function<void(FigmaImage&)> setup;
        std::array<Vector2, 4> uv0;  // bottom-left, top-left, top-right, bottom-right
        float uv1Width;
        // In the order top-right, bottom-right, top-left, bottom-left.
        Vector4 shaderCorners;
        bool arcKeyword;
    };
    // The whole 0 to 1 square. It is the expected uv0 where nothing crops or tiles, and the
    // expected first half of uv1 in every case.
    const Vector2 plain[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    auto asArray = [](const Vector2(&uv)[4]) { return std::array<Vector2, 4>{uv[0], uv[1], uv[2], uv[3]}; };
    // Filling covers the rectangle and crops: a 200x100 sprite on 100x100 shows half its width, u
    // from 0.25 to 0.75. Fitting shows the whole sprite: the same one covers half the height, so v
    // runs from -0.5 to 1.5, and what lies outside 0 to 1 is beyond the picture. For the 50x100
    // sprite on 100x50 the shares are a quarter of the height when filled and four widths when
    // fitted.
    const Case cases[] = {
        {"plain rectangle", {100, 100}, std::nullopt, [](FigmaImage&) {}, asArray(plain), 100, {}, false},
        {"round ellipse widened",
         {100, 100},
         std::nullopt,
         [](FigmaImage& i) { i.SetShape(FigmaImage::ShapeType::Ellipse); },
         asArray(plain),
         100.001f,
         {},
         false},
        {"oval ellipse as it is",
         {100, 80},
         std::nullopt,
         [](FigmaImage& i) { i.SetShape(FigmaImage::ShapeType::Ellipse); },
         asArray(plain),
         100,
         {},
         false},
        {"wide sprite filled",
         {100, 100},
         std::array{200, 100},
         [](FigmaImage&) {},
         {{{0.25f, 0}, {0.25f, 1}, {0.75f, 1}, {0.75f, 0}}},
         100,
         {},
         false},
        {"wide sprite fitted",
         {100, 100},
         std::array{200, 100},
         [](FigmaImage& i) { i.SetScaleMode(FigmaImage::ImageScaleMode::Fit); },
         {{{0, -0.5f}, {0, 1.5f}, {1, 1.5f}, {1, -0.5f}}},
         100,
         {},
         false},
        {"tall sprite filled",
         {100, 50},
         std::array{50, 100},
         [](FigmaImage&) {},
         {{{0, 0.375f}, {0, 0.625f}, {1, 0.625f}, {1, 0.375f}}},
         100,
         {},
         false},
        {"tall sprite fitted",
         {100, 50},
         std::array{50, 100},
         [](FigmaImage& i) { i.SetScaleMode(FigmaImage::ImageScaleMode::Fit); },
         {{{-1.5f, 0}, {-1.5f, 1}, {2.5f, 1}, {2.5f, 0}}},
         100,
         {},
         false},
        {"tiled at pixel size",
         {200, 100},
         std::array{50, 50},
         [](FigmaImage& i) { i.SetScaleMode(FigmaImage::ImageScaleMode::Tile); },
         {{{0, -1}, {0, 1}, {4, 1}, {4, -1}}},
         200,
         {},
         false},
        {"tiled at twice the size",
         {100, 60},
         std::array{40, 20},
         [](FigmaImage& i) {
             // Tiles start at the top left. A 40x20 sprite at factor 2 makes tiles of 80x40, so
             // 100x60 holds 1.25 by 1.5 of them: u ends at 1.25, and v reaches down from 1 to
             // -0.5.
             i.SetScaleMode(FigmaImage::ImageScaleMode::Tile);
             i.SetImageScaleFactor(2);
         },
         {{{0, -0.5f}, {0, 1}, {1.25f, 1}, {1.25f, -0.5f}}},
         100,
         {},
         false},
        {"stretched by the transform",
         {80, 40},
         std::array{64, 64},
         [](FigmaImage& i) {
             i.SetScaleMode(FigmaImage::ImageScaleMode::Stretch);
             // The transform counts y from the top. Across, 0.5x + 0.25 gives 0.25 to 0.75; down,
             // 0.4y + 0.1 gives 0.1 at the top edge and 0.5 at the bottom, which become v = 0.9
             // and 0.5 once flipped.
             i.SetImageTransform({{0.5f, 0, 0.25f}, {0, 0.4f, 0.1f}});
         },
         {{{0.25f, 0.5f}, {0.25f, 0.9f}, {0.75f, 0.9f}, {0.75f, 0.5f}}},
         80,
         {},
         false},
        {"stretched without a full transform",
         {80, 40},
         std::array{64, 64},
         [](FigmaImage& i) {
             i.SetScaleMode(FigmaImage::ImageScaleMode::Stretch);
             // One row of the two is not a usable transform, so it is ignored and the whole sprite
             // is shown.
             i.SetImageTransform({{0.5f, 0, 0.25f}});
         },
         asArray(plain),
         80,
         {},
         false},
        {"corner radii reordered",
         {100, 100},
         std::nullopt,
         [](FigmaImage& i) {
             i.SetCornerRadius({10, 20, 30, 40});
         },
         asArray(plain),
         100,
         {20, 30, 10, 40},
         false},
        {"arc short of a turn",
         {100, 100},
         std::nullopt,
         [](FigmaImage& i) {
             // Slightly less than two pi, so the arc has to be cut. The shape is still the
             // rectangle here: the keyword follows the angles alone.
             i.SetEllipseArcAngleRange({0, 6.28f});
         },
         asArray(plain),
         100,
         {},
         true},
        {"arc of exactly a turn",
         {100, 100},
         std::nullopt,
         [](FigmaImage& i) {
             // A second value of a full turn switches the keyword off, whatever the start.
             i.SetEllipseArcAngleRange({1, 6.2831855f});
         },
         asArray(plain),
         100,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        Canvas* canvas = MakeCanvas(400, 400);
        FigmaImage* image = AddFigmaImage(canvas->transform(), c.size);
        // As bytes this is 255, 51, 102, 153. The vertices must carry it without alpha multiplied
        // in, which would turn the red into 153.
        image->SetColor(Color(1, 0.2f, 0.4f, 0.6f));
        if (c.sprite) image->SetSprite(SpriteOfSize((*c.sprite)[0], (*c.sprite)[1]));
        c.setup(*image);

        const Mesh& mesh = DrawnMesh(image);
        // An assertion that stops the case, because the loop below indexes four vertices.
        ASSERT_EQ(mesh.vertexCount(), 4);
        // Two triangles that share the diagonal from bottom-left to top-right.
        EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
        const float x = -c.size.x / 2, y = -c.size.y / 2;
        const Vector2 positions[4] = {{x, y}, {x, y + c.size.y}, {x + c.size.x, y + c.size.y}, {x + c.size.x, y}};
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE("vertex " + std::to_string(v));
            EXPECT_NEAR(mesh.vertices[v].x, positions[v].x, 1e-4f);
            EXPECT_NEAR(mesh.vertices[v].y, positions[v].y, 1e-4f);
            EXPECT_NEAR(mesh.uv0[v].x, c.uv0[v].x, 1e-5f);
            EXPECT_NEAR(mesh.uv0[v].y, c.uv0[v].y, 1e-5f);
            // The second set carries the position within the rectangle, untouched by the sprite's
            // cropping, followed by the width and height the shader works with.
            ExpectFigmaVector(mesh.uv1[v], {plain[v].x, plain[v].y, c.uv1Width, c.size.y}, "uv1");
            EXPECT_EQ(mesh.colors[v], Color32(255, 51, 102, 153)) << "the tint as it is";
        }

        auto material = DrawnMaterial(image);
        ASSERT_TRUE(material);
        EXPECT_EQ(material->shader(), Shader::Find(FigmaImageShader::Name));
        ExpectFigmaVector(material->GetVector("_CornerRadius"), c.shaderCorners, "_CornerRadius");
        EXPECT_EQ(material->IsKeywordEnabled("ARC_ANGLE_RANGE"), c.arcKeyword);
    }
}

// Steps one image through several states, so each check also shows that keywords of the state
// before are switched off again.
TEST(FigmaImageTest, KeywordsFollowTheProperties) {
    TestClock clock;
    Canvas* canvas = MakeCanvas(200, 200);
    FigmaImage* image = AddFigmaImage(canvas->transform(), {100, 100});
    // As created, the image has no stroke, a solid fill and no clamping; none of these has a
    // keyword, and just the shape's remains.
    EXPECT_EQ(KeywordsOf(*DrawnMaterial(image)), std::vector<std::string>{"SHAPE_RECTANGLE"});

    image->SetStrokeWidth(2);
    image->SetFill(FigmaImage::FillStyle::LinearGradient);
    image->SetScaleMode(FigmaImage::ImageScaleMode::Fit);
    EXPECT_EQ(KeywordsOf(*DrawnMaterial(image)),
              (std::vector<std::string>{"CLAMP_TEXTURE", "LINEAR_GRADIENT", "SHAPE_RECTANGLE", "STROKE"}));

    image->SetFill(FigmaImage::FillStyle::RadialGradient);
    image->SetShape(FigmaImage::ShapeType::Ellipse);
    image->SetEllipseArcAngleRange({0.5f, 3});
    // Tiling needs coordinates past the sprite's edge, so the clamp keyword set by Fit has to go.
    // STROKE stays, as the width is still 2.
    image->SetScaleMode(FigmaImage::ImageScaleMode::Tile);
    EXPECT_EQ(KeywordsOf(*DrawnMaterial(image)),
              (std::vector<std::string>{"ARC_ANGLE_RANGE", "RADIAL_GRADIENT", "SHAPE_ELLIPSE", "STROKE"}));

    image->SetStrokeWidth(0);
    image->SetFill(FigmaImage::FillStyle::Solid);
    // An end past a full turn counts as a whole ellipse and drops the arc keyword, but the angles
    // reach the material unclamped: the 7 is read back below.
    image->SetEllipseArcAngleRange({0.5f, 7});
    EXPECT_EQ(KeywordsOf(*DrawnMaterial(image)), std::vector<std::string>{"SHAPE_ELLIPSE"});

    auto material = image->materialForRendering();
    ExpectFigmaVector(material->GetVector("_ArcAngleRangeInnerRadius"), {0.5f, 7, 1, 0}, "arc and inner radius");
    EXPECT_EQ(material, image->material()) << "the masking step keeps the component's own material";
}

// The stroke colour, fill colour, stroke width and corner radii reach the material before any
// canvas update; every setter asks for the material step.
TEST(FigmaImageTest, SettersMarkTheMaterialAndFourWriteAtOnce) {
    TestClock clock;
    Canvas* canvas = MakeCanvas(200, 200);
    FigmaImage* image = AddFigmaImage(canvas->transform(), {100, 100});
    // Taken once and kept: the immediate writes have to arrive in this same material object for
    // the reads below to see them.
    auto material = DrawnMaterial(image);

    // A property, the call that sets it and the value then expected; a property with a single
    // float repeats it in all four components.
    struct Immediate {
        const char* property;
        std::function<void()> set;
        Vector4 expected;
    };
    const Immediate immediate[] = {
        {"_StrokeColor",
         [&] {
             image->SetStrokeColor({0.1f, 0.2f, 0.3f, 0.4f});
         },
         {0.1f, 0.2f, 0.3f, 0.4f}},
        {"_FillColor",
         [&] {
             image->SetFillColor({0.5f, 0.6f, 0.7f, 0.8f});
         },
         {0.5f, 0.6f, 0.7f, 0.8f}},
        {"_StrokeWidth", [&] { image->SetStrokeWidth(3.5f); }, {3.5f, 3.5f, 3.5f, 3.5f}},
        {"_CornerRadius",
         [&] {
             // The immediate write already uses the shader's order: 1, 2, 3, 4 becomes 2, 3, 1, 4.
             image->SetCornerRadius({1, 2, 3, 4});
         },
         {2, 3, 1, 4}},
    };
    for (const Immediate& c : immediate) {
        SCOPED_TRACE(c.property);
        // Clears the dirty flag, so that finding it set afterwards can be put down to the setter
        // just called.
        Canvas::ForceUpdateCanvases();
        c.set();
        EXPECT_TRUE(image->materialDirty());
        // The stroke width is a float property and has to be read as one; spreading it over a
        // vector lets one comparison serve all four rows.
        const Vector4 written = std::string(c.property) == "_StrokeWidth"
                                    ? Vector4(material->GetFloat(c.property), material->GetFloat(c.property),
                                              material->GetFloat(c.property), material->GetFloat(c.property))
                                    : material->GetVector(c.property);
        ExpectFigmaVector(written, c.expected, c.property);
        if (std::string(c.property) == "_StrokeWidth") {
            // The width is already 3.5 in the material, but no update has run since the setter.
            EXPECT_FALSE(material->IsKeywordEnabled("STROKE")) << "keywords wait for the material step";
        }
    }

    const std::function<void()> others[] = {
        [&] { image->SetShape(FigmaImage::ShapeType::Ellipse); },
        [&] { image->SetStrokePosition(FigmaImage::StrokePositionType::Center); },
        [&] { image->SetFill(FigmaImage::FillStyle::LinearGradient); },
        [&] { image->SetScaleMode(FigmaImage::ImageScaleMode::Tile); },
        [&] { image->SetEllipseInnerRadius(0.5f); },
        [&] {
            image->SetEllipseArcAngleRange({0, 1});
        },
        [&] {
            image->SetImageTransform({{1, 0, 0}, {0, 1, 0}});
        },
        [&] { image->SetImageScaleFactor(2); },
        [&] { image->SetFillGradient(Gradient()); },
        [&] {
            image->SetGradientHandlePositions({{0, 0}, {0, 1}, {1, 0}});
        },
    };
    for (std::size_t i = 0; i < std::size(others); ++i) {
        Canvas::ForceUpdateCanvases();
        // Makes sure the update really cleared the flag; otherwise the check after the setter
        // would pass without it.
        ASSERT_FALSE(image->materialDirty());
        others[i]();
        EXPECT_TRUE(image->materialDirty()) << "setter " << i;
    }
    EXPECT_EQ(image->StrokePosition(), FigmaImage::StrokePositionType::Center);
    // The width of 3.5 from the first table is still set, and by now the material step has run.
    EXPECT_TRUE(DrawnMaterial(image)->IsKeywordEnabled("STROKE"));
}

// Stops carry their key's colour and time; the first takes the gradient's alpha at 0, the last
// at 1, one between at its own time; the arrays are zero past the stops.
TEST(FigmaImageTest, GradientFillWritesItsStopsAndHandles) {
    TestClock clock;
    Canvas* canvas = MakeCanvas(200, 200);
    FigmaImage* image = AddFigmaImage(canvas->transform(), {100, 100});
    Gradient gradient;
    // The colour keys avoid 0 and 1, and the alpha keys have different times, so the alpha rule
    // for the outer stops gives other numbers than plain interpolation.
    gradient.SetKeys({{Color(1, 0, 0, 1), 0.2f}, {Color(0, 1, 0, 1), 0.5f}, {Color(0, 0, 1, 1), 0.9f}},
                     {{0.2f, 0}, {1, 0.5f}, {0.6f, 1}});
    image->SetFillGradient(gradient);
    image->SetGradientHandlePositions({{0.1f, 0.2f}, {0.9f, 0.8f}, {0.3f, 0.4f}});

    // The gradient and its handles are set while the fill is still solid, and none of it may show
    // in the material yet.
    auto solid = DrawnMaterial(image);
    EXPECT_FALSE(solid->HasProperty("_GradientNumStops")) << "a solid fill writes no gradient";

    image->SetFill(FigmaImage::FillStyle::LinearGradient);
    auto material = DrawnMaterial(image);
    EXPECT_EQ(material->GetFloat("_GradientNumStops"), 3);
    const auto colors = material->GetVectorArray("_GradientColors");
    const auto stops = material->GetFloatArray("_GradientStops");
    // The arrays have a fixed length of 16, whatever the number of stops; the assertions guard the
    // indexing below.
    ASSERT_EQ(colors.size(), 16u);
    ASSERT_EQ(stops.size(), 16u);
    // Interpolated at its own time of 0.2, the first stop would have alpha 0.52, and the last one
    // at 0.9 would have 0.68. Instead they take the 0.2 and 0.6 from the ends of the gradient.
    ExpectFigmaVector(colors[0], {1, 0, 0, 0.2f}, "first stop");
    ExpectFigmaVector(colors[1], {0, 1, 0, 1}, "middle stop");
    ExpectFigmaVector(colors[2], {0, 0, 1, 0.6f}, "last stop");
    EXPECT_FLOAT_EQ(stops[0], 0.2f);
    EXPECT_FLOAT_EQ(stops[1], 0.5f);
    EXPECT_FLOAT_EQ(stops[2], 0.9f);
    for (std::size_t i = 3; i < 16; ++i) {
        ExpectFigmaVector(colors[i], {}, "past the stops");
        EXPECT_EQ(stops[i], 0);
    }
    // Three points flattened to x, y pairs, passed on as they were set.
    const auto handles = material->GetFloatArray("_GradientHandlePositions");
    EXPECT_EQ(std::vector<float>(handles.begin(), handles.end()),
              (std::vector<float>{0.1f, 0.2f, 0.9f, 0.8f, 0.3f, 0.4f}));

    // Removing the gradient has to write a count of 0, or the 3 from before would stay in the
    // material.
    image->SetFillGradient(std::nullopt);
    EXPECT_EQ(DrawnMaterial(image)->GetFloat("_GradientNumStops"), 0) << "no gradient: no stops";
}

TEST(FigmaImageTest, CanvasHandsOnTheSecondUvSet) {
    TestClock clock;
    Canvas* canvas = MakeCanvas(200, 200);
    // A new canvas doesn't pass on the second set by itself. Adding the component switches it on
    // at once, before any update.
    EXPECT_FALSE(HasChannel(canvas->additionalShaderChannels(), AdditionalCanvasShaderChannels::TexCoord1));
    FigmaImage* image = AddFigmaImage(canvas->transform(), {100, 100});
    EXPECT_TRUE(HasChannel(canvas->additionalShaderChannels(), AdditionalCanvasShaderChannels::TexCoord1));

    // Taken away again, it comes back with the next mesh build.
    canvas->SetAdditionalShaderChannels(AdditionalCanvasShaderChannels::Normal);
    // The channel is restored as the mesh is built, so the mesh has to be marked for rebuilding
    // before the update.
    image->SetVerticesDirty();
    Canvas::ForceUpdateCanvases();
    // The image adds its channel to those already chosen: Normal must survive.
    EXPECT_EQ(canvas->additionalShaderChannels(),
              AdditionalCanvasShaderChannels::Normal | AdditionalCanvasShaderChannels::TexCoord1);
}

// A palette switch pushes the fill colour and the gradient into the image, and the material
// step passes them on.
TEST(FigmaImageTest, PaletteSwitchPushesFillColourAndGradient) {
    TestClock clock;
    Canvas* canvas = MakeCanvas(200, 200);
    FigmaImage* image = AddFigmaImage(canvas->transform(), {100, 100});
    // A solid fill would write no gradient to the material, and the last checks would have nothing
    // to read.
    image->SetFill(FigmaImage::FillStyle::LinearGradient);
    auto* fillSetter = image->gameObject()->AddComponent<Brivel::Figma::FillColorSetter>();
    auto* gradientSetter = image->gameObject()->AddComponent<Brivel::Figma::GradientColorSetter>();
    // The ids are assigned before a palette is active, so the values can arrive only through the
    // switch itself.
    fillSetter->SetPaletteId("card/fill");
    gradientSetter->SetPaletteId("card/gradient");

    Gradient day, night;
    day.SetKeys({{Color(1, 1, 0, 1), 0}, {Color(1, 0, 0, 1), 1}}, {{1, 0}, {1, 1}});
    night.SetKeys({{Color(0, 0, 0.5f, 1), 0}, {Color(0, 0, 0, 1), 1}}, {{1, 0}, {0.5f, 1}});
    auto dayPalette = std::make_shared<ColorPalette>("Day");
    dayPalette->SetColor("card/fill", Color(1, 0.9f, 0.8f, 1));
    dayPalette->SetGradient("card/gradient", day);
    auto nightPalette = std::make_shared<ColorPalette>("Night");
    nightPalette->SetColor("card/fill", Color(0.1f, 0.1f, 0.2f, 1));
    nightPalette->SetGradient("card/gradient", night);

    // No canvas update follows before the checks: the switch alone has to bring the values into
    // the image.
    ColorPaletteStore::SetActivePalette(dayPalette);
    EXPECT_EQ(image->FillColor(), Color(1, 0.9f, 0.8f, 1));
    ASSERT_TRUE(image->FillGradient());
    EXPECT_EQ(*image->FillGradient(), day);
    EXPECT_TRUE(fillSetter->EqualsToCurrentValue(Color(1, 0.9f, 0.8f, 1)));
    // A difference of 0.001 in alpha already counts, so the comparison has no tolerance that wide.
    EXPECT_FALSE(fillSetter->EqualsToCurrentValue(Color(1, 0.9f, 0.8f, 0.999f)));
    EXPECT_TRUE(gradientSetter->EqualsToCurrentValue(day));
    EXPECT_FALSE(gradientSetter->EqualsToCurrentValue(night));

    ColorPaletteStore::SetActivePalette(nightPalette);
    EXPECT_EQ(fillSetter->GetValue(), Color(0.1f, 0.1f, 0.2f, 1));
    EXPECT_EQ(gradientSetter->GetValue(), night);
    auto material = DrawnMaterial(image);
    // The fill colour is written to the material even while the fill is a gradient.
    ExpectFigmaVector(material->GetVector("_FillColor"), {0.1f, 0.1f, 0.2f, 1}, "fill colour");
    const auto colors = material->GetVectorArray("_GradientColors");
    ASSERT_EQ(colors.size(), 16u);
    ExpectFigmaVector(colors[0], {0, 0, 0.5f, 1}, "night's first stop");
    // Night's alpha falls from 1 to 0.5, so the last stop shows that the alpha keys were switched
    // along with the colours.
    ExpectFigmaVector(colors[1], {0, 0, 0, 0.5f}, "night's last stop");
}

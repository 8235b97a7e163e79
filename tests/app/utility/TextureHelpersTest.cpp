/*
 * Checks resizing, cropping, edge sampling, flattening, read-back and decoding of textures by
 * comparing texels with worked values or with what a camera draws. The tests build small pictures
 * whose colours encode position or coverage, pass them through a helper and read the result texel
 * by texel. The blitting helpers borrow temporary render targets and switch the active target, and
 * both belong to the whole process. Tests that watch this state note it first, compare it after
 * each call and clear the active target at the end. Every test creates its TestClock before any
 * engine object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/utility/graphics/RenderTextureExtensions.h"
#include "app/utility/graphics/Texture2DExtension.h"
#include "app/utility/graphics/TextureUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/DrawTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using App::Scripts::Utility::TextureUtility;
using Tamsine::RenderTextureExtensions;
using Tamsine::Texture2DExtension;
using Direction = Tamsine::Texture2DExtension::Direction;

namespace {

// Copies one row out of the texture, so the result outlives it; CameraDrawing relies on this,
// since its target goes away on return. The row must lie within the texture's height, and row 0 is
// the first in the buffer.
std::vector<Color32> TexelRow(const Texture& texture, int y = 0) {
    auto pixels = texture.pixelBuffer();
    return {pixels.begin() + static_cast<std::ptrdiff_t>(y) * texture.width(),
            pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * texture.width()};
}

// Puts a space after every texel, the last one included, so a message can run straight on after
// it.
std::string DescribeTexels(const std::vector<Color32>& row) {
    std::string out;
    for (Color32 c : row) out += DrawTest::Describe(c) + " ";
    return out;
}

std::shared_ptr<Texture2D> FilledTexture(int width, int height, const std::function<Color32(int, int)>& pixel) {
    auto texture = Texture2D::Create(width, height);
    std::vector<Color32> pixels;
    // Rows on the outside and columns inside put the pixel (x, y) at index y * width + x, the same
    // layout TexelRow reads.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Opaque red beside transparent black, filtered bilinearly and clamped.
std::shared_ptr<Texture2D> RedBesideClear() {
    auto texture =
        FilledTexture(2, 1, [](int x, int) { return x == 0 ? Color32(255, 0, 0, 255) : Color32(0, 0, 0, 0); });
    // With a repeating texture the outermost samples would blend with the opposite edge, and the
    // first pixels would not be fully red. Clamping keeps both ends pure.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    // Point filtering would give four red and four clear pixels and show nothing about how alpha
    // and colour are mixed.
    texture->SetFilterMode(FilterMode::Bilinear);
    return texture;
}

// What a camera of 8 x 1 pixels holds after drawing `sprite` over all of its view with the
// blit-copy shader: the quad a blit draws.
std::vector<Color32> CameraDrawing(const std::shared_ptr<Sprite>& sprite) {
    auto target = RenderTexture::Create(8, 1);
    Camera* camera = DrawTest::MakeCamera("Camera", 0.5f, target);
    GameObject* go = GameObject::Create("Quad");
    const Vector3 size = sprite->bounds().size();
    // Dividing by the sprite's own size makes any sprite cover 8 x 1 units, the whole view. A
    // sprite over a 1 x 1 region is stretched eight times in x, one over the full 2 x 1 texture
    // four times.
    go->transform()->SetLocalScale({8 / size.x, 1 / size.y, 1});
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSharedMaterial(Material::Create(Shader::Find(Shader::BlitCopyName)));
    CameraRenderer::Render(*camera);
    // Objects stay in the scene until they are destroyed, so the quad and the camera go at once
    // and cannot turn up in a later drawing.
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(camera->gameObject());
    return TexelRow(*target);
}

// Checks the channels one by one without stopping, so a failure shows every channel that is off.
void ExpectColorNear(Color actual, Color expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

}  // namespace

// Resizing stretches premultiplied texels as every drawing path does: the colour stays red as
// alpha falls, exactly what a camera drawing the same quad holds.
TEST(TextureHelpersTest, ResizeGivesWhatACameraDraws) {
    TestClock clock;
    auto texture = RedBesideClear();
    // Pixel i samples the texture at (i + 0.5) / 4 - 0.5 texels from the centre of the red one.
    // Pixel 2 lies at 0.125, so alpha is 0.875 * 255 = 223. Premultiplied red falls by the same
    // factor, and dividing by alpha brings it back to 255; blending straight colours would darken
    // it to 223. Fully clear pixels have no colour to recover and are all zero.
    const std::vector<Color32> expected = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 223}, {255, 0, 0, 159},
                                           {255, 0, 0, 96},  {255, 0, 0, 32},  {0, 0, 0, 0},     {0, 0, 0, 0}};
    // The camera is held to the worked values first, so the helpers below are compared with a
    // reference that has itself been checked.
    const auto camera = CameraDrawing(DrawTest::SpriteOf(texture, 1));
    EXPECT_EQ(camera, expected) << DescribeTexels(camera);

    auto resized = TextureUtility::ResizeTexture(*texture, 8, 1);
    EXPECT_EQ(resized->format(), TextureFormat::ARGB32);
    EXPECT_EQ(resized->mipmapCount(), 1);
    EXPECT_EQ(TexelRow(*resized), expected) << DescribeTexels(TexelRow(*resized));

    // The two resize helpers differ in format and in having a mip chain, but the texels of the
    // full-size level must agree.
    auto withMips = Texture2DExtension::ResizeTexture(*texture, 8, 1);
    EXPECT_EQ(withMips->format(), TextureFormat::RGBA32);
    EXPECT_GT(withMips->mipmapCount(), 1);
    EXPECT_EQ(TexelRow(*withMips), expected) << DescribeTexels(TexelRow(*withMips));
}

// Cropping the middle of the picture through the trim helper holds what a camera drawing a
// sprite over the same part of the texture holds.
TEST(TextureHelpersTest, TrimGivesWhatACameraDrawsOfTheSameRegion) {
    TestClock clock;
    auto texture = RedBesideClear();
    // Half the frame, centred: texture u from 0.25 to 0.75 over all 8 pixels.
    auto trimmed = TextureUtility::TrimTexture(*texture, {8, 1}, {4, 1}, {0, 0});
    // On the two-texel texture this region runs from 0.5 to 1.5 texels, which is u 0.25 to 0.75,
    // the same part the trim above cuts out.
    auto middle = Sprite::Create(texture, Rect(0.5f, 0, 1, 1), {0.5f, 0.5f}, 1);
    const auto camera = CameraDrawing(middle);
    EXPECT_EQ(TexelRow(*trimmed), camera) << DescribeTexels(TexelRow(*trimmed)) << "vs " << DescribeTexels(camera);
    // Fixed numbers as well, so the two paths cannot agree on a wrong result. The first pixel
    // samples 0.0625 texels past the red centre, giving 0.9375 * 255 = 239; the last one samples
    // 0.9375 past it, giving 16.
    EXPECT_EQ(TexelRow(*trimmed).front(), Color32(255, 0, 0, 239));
    EXPECT_EQ(TexelRow(*trimmed).back(), Color32(255, 0, 0, 16));
}

// A 100 x 100 picture whose pixels carry their own position, cut by a 50 x 50 frame: the cut's
// origin moves against the centre offset and stays inside on every side, and the region fills
// the whole result at twice its size.
TEST(TextureHelpersTest, TrimCutsTheFrameAndKeepsItInside) {
    TestClock clock;
    auto texture = FilledTexture(100, 100, [](int x, int y) {
        return Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255);
    });
    // Any blending would mix neighbouring positions, and a colour would no longer name a single
    // source pixel.
    texture->SetFilterMode(FilterMode::Point);
    struct Case {
        const char* name;
        Vector2 center;
        int x, y;
    };
    // The origin is (100 - 50) / 2 minus the centre offset, held between 0 and 50. An offset of 10
    // gives 25 - 10 = 15; 40 gives -15, which becomes 0; and -40 gives 65, which becomes 50.
    const Case cases[] = {
        {"centred", {0, 0}, 25, 25},
        {"offset right and up", {10, 5}, 15, 20},
        {"past the left side", {40, 0}, 0, 25},
        {"past the right side", {-40, 0}, 50, 25},
        {"past the bottom", {0, 40}, 25, 0},
        {"past the top", {0, -40}, 25, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto trimmed = TextureUtility::TrimTexture(*texture, {100, 100}, {50, 50}, c.center);
        ASSERT_EQ(trimmed->width(), 100);
        ASSERT_EQ(trimmed->height(), 100);
        // At twice the size each source pixel covers two result pixels: 0 and 1 show the origin, 2
        // shows the next pixel, and 99 shows the fiftieth, origin + 49.
        EXPECT_PIXEL(*trimmed, 0, 0, Color32(c.x, c.y, 0, 255), 0);
        EXPECT_PIXEL(*trimmed, 1, 1, Color32(c.x, c.y, 0, 255), 0);
        EXPECT_PIXEL(*trimmed, 2, 2, Color32(c.x + 1, c.y + 1, 0, 255), 0);
        EXPECT_PIXEL(*trimmed, 99, 99, Color32(c.x + 49, c.y + 49, 0, 255), 0);
    }
}

// A 640 x 768 picture (a 5:6 photo) whose pixels carry their own position, sampled by point: the
// low bytes of x and y in red and green, their high bits in blue.
Color32 PositionColour(int x, int y) {
    // Each position in the picture gets its own colour. For (638, 702) the low bytes are 126 and
    // 190, and both high parts are 2, so blue is 2 * 16 + 2 = 34. Blue keeps four bits for each
    // axis, so the scheme holds for sides up to 4096 pixels.
    return Color32(static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255),
                   static_cast<std::uint8_t>((x >> 8) << 4 | (y >> 8)), 255);
}

std::shared_ptr<Texture2D> PositionPicture() {
    auto texture = FilledTexture(640, 768, PositionColour);
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}

// The crop frame's data as the crop view gives it, in the 256-pixel result's scale: at the opening
// scale the picture is (256, 307.2), at 2.5 times it is the picture's own size. The window is cut
// from the picture's own pixels, moved back inside, and fills the 256 x 256 result.
TEST(TextureHelpersTest, TrimFromSourceCutsTheFramedSquareAtFullResolution) {
    TestClock clock;
    auto picture = PositionPicture();
    struct Case {
        const char* name;
        Vector2 total;
        Vector2 center;
        // The result's first and last pixels show these picture pixels.
        int firstX, firstY, lastX, lastY;
        int tolerance;
    };
    // As a float the first value rounds up to 2147483648, one past the int range. The window must
    // therefore be moved back inside the picture while it is still a float, because converting
    // such a number to int is undefined.
    constexpr float Int32Max = 2147483647.0f, Int32Min = -2147483648.0f;
    // At the opening scale one frame unit is 2.5 picture pixels. The centred window starts at y =
    // (307.2 - 256) / 2 * 2.5 = 64, and the first sample lies 1.25 further on, in pixel 65. At one
    // to one the origin is (192 - 100, 256 + 50) = (92, 306), and the last pixel is 255 further on
    // each axis. The tolerance of 1 lets a scaled sample land one pixel aside, which changes a low
    // byte by one.
    const Case cases[] = {
        // 640 x 640 of the picture into 256: every 2.5th pixel.
        {"centred at the opening scale", {256, 307.2f}, {0, 0}, 1, 65, 638, 702, 1},
        {"moved down to the top edge", {256, 307.2f}, {0, -25.6f}, 1, 129, 638, 766, 1},
        {"zoomed to one to one and moved", {640, 768}, {100, -50}, 92, 306, 347, 561, 0},
        {"partly outside on the left", {640, 768}, {300, 0}, 0, 256, 255, 511, 0},
        {"partly outside on the right", {640, 768}, {-300, 0}, 384, 256, 639, 511, 0},
        {"a centre at the int32 extremes", {640, 768}, {Int32Max, Int32Min}, 0, 512, 255, 767, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto square = TextureUtility::TrimTextureFromSource(*picture, c.total, {256, 256}, c.center);
        ASSERT_TRUE(square);
        ASSERT_EQ(square->width(), 256);
        ASSERT_EQ(square->height(), 256);
        EXPECT_PIXEL(*square, 0, 0, PositionColour(c.firstX, c.firstY), c.tolerance);
        EXPECT_PIXEL(*square, 255, 255, PositionColour(c.lastX, c.lastY), c.tolerance);
    }
    // The picture itself must come out of all the crops with its size and pixels unchanged.
    EXPECT_EQ(picture->width(), 640);
    EXPECT_PIXEL(*picture, 5, 7, PositionColour(5, 7), 0);
}

// Sizes no crop of the picture can have give nothing, with a warning, and leave no target taken.
TEST(TextureHelpersTest, TrimFromSourceRefusesHostileSizes) {
    TestClock clock;
    auto picture = PositionPicture();
    // Taken after the picture is built, so the count can change only through the crops themselves.
    const int before = RenderTexture::temporariesInUse();
    constexpr float Int32Max = 2147483647.0f, Int32Min = -2147483648.0f;
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* name;
        Vector2 total, trim, center;
    };
    // The rows cover different reasons to refuse. With a total of int32 max, a frame of 256 would
    // cover far less than one of the 640 pixels. NaN needs a check of its own kind, since every
    // ordering comparison with it is false and a plain range test can let it through.
    const Case cases[] = {
        {"no total size", {0, 307.2f}, {256, 256}, {0, 0}},
        {"a negative total size", {256, -307.2f}, {256, 256}, {0, 0}},
        {"no trim size", {256, 307.2f}, {0, 0}, {0, 0}},
        {"a negative trim size", {256, 307.2f}, {-256, 256}, {0, 0}},
        {"a trim of int32 extremes", {256, 307.2f}, {Int32Max, Int32Min}, {0, 0}},
        {"a frame larger than the picture", {256, 307.2f}, {300, 300}, {0, 0}},
        {"a frame both huge and inside the total", {Int32Max, Int32Max}, {Int32Max, Int32Max}, {0, 0}},
        {"a total of int32 max: under a pixel of the picture", {Int32Max, Int32Max}, {256, 256}, {0, 0}},
        {"a centre not a number", {256, 307.2f}, {256, 256}, {nan, 0}},
        {"an infinite total", {inf, 307.2f}, {256, 256}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for every row, so each refusal has to log its own warning.
        Testing::LogCapture log;
        // Refusal here is a null result, unlike TrimTexture, which throws on a bad size.
        EXPECT_FALSE(TextureUtility::TrimTextureFromSource(*picture, c.total, c.trim, c.center));
        EXPECT_TRUE(log.Contains(LogType::Warning, "Picture crop refused"));
        EXPECT_EQ(RenderTexture::temporariesInUse(), before);
    }
}

TEST(TextureHelpersTest, EdgeColourAveragesOverWhite) {
    TestClock clock;
    struct Case {
        const char* name;
        Color32 edge;
        Color expected;
    };
    // Every result is opaque. Half-transparent black leaves 1 - 128 / 255 = 0.498 of the white,
    // which the tolerance of 0.01 accepts as 0.5.
    const Case cases[] = {
        {"transparent", {0, 0, 0, 0}, Color(1, 1, 1, 1)},
        {"opaque red", {255, 0, 0, 255}, Color(1, 0, 0, 1)},
        {"half-transparent black", {0, 0, 0, 128}, Color(0.5f, 0.5f, 0.5f, 1)},
    };
    const Direction directions[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};
    for (const Case& c : cases) {
        for (Direction direction : directions) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(*Enums::NameOf(direction)));
            // Only the edge asked for has the colour; the rest is opaque blue.
            auto texture = FilledTexture(6, 5, [&](int x, int y) {
                const bool onEdge =
                    (direction == Direction::Top && y == 0) || (direction == Direction::Bottom && y == 4) ||
                    (direction == Direction::Left && x == 0) || (direction == Direction::Right && x == 5);
                return onEdge ? c.edge : Color32(0, 0, 255, 255);
            });
            // The default is black, which no row expects, so falling back cannot pass for a real
            // average.
            ExpectColorNear(Texture2DExtension::GetColor(texture.get(), Color::black(), 3, direction), c.expected,
                            0.01f, "edge colour");
        }
    }
}

// Top reads the texture's row 0, which is the bottom row of the picture file.
TEST(TextureHelpersTest, TopIsTheTexturesFirstRow) {
    TestClock clock;
    // Top-down file rows: red above, green below.
    std::vector<std::uint8_t> rgba;
    // The file's first row is red, but loading makes its last row the texture's row 0. Top must
    // therefore give green and Bottom red.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(y == 0 ? 255 : 0),
                                     static_cast<std::uint8_t>(y == 0 ? 0 : 255), 0, 255});
    std::vector<std::uint8_t> file;
    std::string error;
    ASSERT_TRUE(ImageCodec::EncodePng(rgba, 3, 2, true, file, error)) << error;
    auto texture = TextureUtility::LoadTextureFromBytes(file);
    ASSERT_TRUE(texture);
    ExpectColorNear(Texture2DExtension::GetColor(texture.get(), Color::black(), 2, Direction::Top), Color(0, 1, 0, 1),
                    1e-5f, "Top");
    ExpectColorNear(Texture2DExtension::GetColor(texture.get(), Color::black(), 2, Direction::Bottom),
                    Color(1, 0, 0, 1), 1e-5f, "Bottom");
}

// A 750-pixel edge with 15 samples reads every 49th pixel, 0 to 735: black exactly there and
// white elsewhere averages to black; black only at 735 counts one in sixteen.
TEST(TextureHelpersTest, EdgeColourSamplesEveryStep) {
    TestClock clock;
    auto sampledBlack = FilledTexture(
        750, 1, [](int x, int) { return x % 49 == 0 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255); });
    // The default is red, so a fallback would show. A single white pixel among the sixteen would
    // lift each channel by 0.0625, far above the tolerance.
    ExpectColorNear(Texture2DExtension::GetColor(sampledBlack.get(), Color::red(), 15, Direction::Top),
                    Color(0, 0, 0, 1), 1e-5f, "only sampled pixels are read");
    // 735 is 15 * 49, the sixteenth pixel read when counting from 0. Stopping after the fifteen
    // samples asked for would miss it and return pure white.
    auto lastBlack = FilledTexture(
        750, 1, [](int x, int) { return x == 735 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255); });
    ExpectColorNear(Texture2DExtension::GetColor(lastBlack.get(), Color::red(), 15, Direction::Top),
                    Color(15.0f / 16, 15.0f / 16, 15.0f / 16, 1), 1e-5f, "sixteen pixels are read");
    // One sample more than the edge has pixels: every pixel, once.
    auto steps =
        FilledTexture(4, 1, [](int x, int) { return x == 3 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255); });
    // The black pixel is the last of four, so the average is 3 / 4. A step that came out as zero
    // would stay on the first pixel and never reach it.
    ExpectColorNear(Texture2DExtension::GetColor(steps.get(), Color::red(), 5, Direction::Bottom),
                    Color(0.75f, 0.75f, 0.75f, 1), 1e-5f, "a step of at least one");
}

TEST(TextureHelpersTest, EdgeColourFallsBackToTheDefault) {
    TestClock clock;
    // Grey differs from the white and the red used below, so getting it back proves that no pixel
    // was averaged.
    const Color fallback(0.5f, 0.5f, 0.5f, 1);
    auto white = FilledTexture(4, 4, [](int, int) { return Color32(255, 255, 255, 255); });
    EXPECT_EQ(Texture2DExtension::GetColor(nullptr, fallback, 15, Direction::Top), fallback);
    EXPECT_EQ(Texture2DExtension::GetColor(white.get(), fallback, 0, Direction::Top), fallback);
    EXPECT_EQ(Texture2DExtension::GetColor(white.get(), fallback, -3, Direction::Left), fallback);
    // A direction outside the enum throws, while a missing texture or a sample count of zero or
    // less quietly gives the default.
    EXPECT_THROW(Texture2DExtension::GetColor(white.get(), fallback, 3, static_cast<Direction>(4)),
                 ArgumentOutOfRangeException);

    auto locked = FilledTexture(4, 4, [](int, int) { return Color32(255, 0, 0, 255); });
    // The second argument makes the texture unreadable from code. GetColor answers that with the
    // default and does not throw.
    locked->Apply(false, true);
    EXPECT_EQ(Texture2DExtension::GetColor(locked.get(), fallback, 3, Direction::Top), fallback);
    // The shared pointer still holds the memory, so the pointer passed next is not null; the
    // destroyed texture has to be recognised as gone all the same.
    Object::DestroyImmediate(white.get());
    EXPECT_EQ(Texture2DExtension::GetColor(white.get(), fallback, 3, Direction::Top), fallback);
}

TEST(TextureHelpersTest, FlatteningLaysTransparencyOverTheColour) {
    TestClock clock;
    // The clear pixel carries a colour of its own, which must not show through once the background
    // replaces it.
    const Color32 pixels[] = {{10, 20, 30, 255}, {200, 100, 50, 0}, {255, 0, 0, 128}};
    auto original = FilledTexture(3, 1, [&](int x, int) { return pixels[x]; });
    // The background's own alpha of 0.25 plays no part: a clear pixel becomes fully opaque blue.
    // The half-transparent red has alpha 128 / 255, which gives 128 red and 127 blue.
    auto flat = TextureUtility::ConvertTransparentToSolidColor(*original, Color(0, 0, 1, 0.25f));
    EXPECT_EQ(flat->format(), TextureFormat::RGBA32);
    EXPECT_GT(flat->mipmapCount(), 1);
    EXPECT_EQ(flat->GetPixels32()[0], Color32(10, 20, 30, 255)) << "opaque pixels stay";
    EXPECT_EQ(flat->GetPixels32()[1], Color32(0, 0, 255, 255)) << "transparent ones take the colour, opaque";
    EXPECT_PIXEL(*flat, 2, 0, Color32(128, 0, 127, 255), 1);
    EXPECT_EQ(original->GetPixels32()[1], Color32(200, 100, 50, 0)) << "the original is left alone";

    // Flattening has no default to fall back on, so an unreadable texture is an exception here,
    // unlike in GetColor.
    original->Apply(false, true);
    EXPECT_THROW(TextureUtility::ConvertTransparentToSolidColor(*original, Color::white()), InvalidOperationException);
}

// Every alpha level over a colour with fractions: each pixel is the float blend of its colour over
// the background, rounded to bytes, and opaque ones are their own bytes.
TEST(TextureHelpersTest, FlatteningBlendsEveryAlphaLevelAsFloatsRound) {
    TestClock clock;
    const Color background(0.3f, 0.65f, 0.9f, 1);
    // Alpha equals x, so the 256 columns hold every level once, and the three rows vary the
    // colour. The largest red is 37 * 2 + 127 = 201, so nothing wraps in a byte.
    auto original = FilledTexture(256, 3, [](int x, int y) {
        return Color32(static_cast<std::uint8_t>(37 * y + x / 2), static_cast<std::uint8_t>(255 - x),
                       static_cast<std::uint8_t>(90 * y), static_cast<std::uint8_t>(x));
    });
    auto flat = TextureUtility::ConvertTransparentToSolidColor(*original, background);
    const std::vector<Color32> in = original->GetPixels32(), out = flat->GetPixels32();
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Color c = in[i];
        // The tolerance below is zero, so the order of the float operations counts: a blend
        // written another way could round differently. With alpha 128 in the first row, (64, 127,
        // 0) becomes (70, 146, 114). Opaque pixels are compared directly, because the formula need
        // not give their bytes back exactly in floats.
        const Color32 want = in[i].a == 255 ? in[i]
                                            : Color32(Color(background.r + (c.r - background.r) * c.a,
                                                            background.g + (c.g - background.g) * c.a,
                                                            background.b + (c.b - background.b) * c.a, 1));
        ASSERT_TRUE(DrawTest::Near(out[i], want, 0)) << "pixel " << i;
    }
}

TEST(TextureHelpersTest, ReadBackWithAndWithoutInvertedAlpha) {
    TestClock clock;
    auto target = RenderTexture::Create(3, 2);
    target->Clear(Color32(40, 80, 120, 0));
    // Index 4 is the pixel (1, 1) of the 3 x 2 target. It alone differs, so a shifted or flipped
    // read-back shows up.
    target->pixelBuffer()[4] = Color32(1, 2, 3, 64);
    auto elsewhere = RenderTexture::Create(1, 1);
    // Another target is active on purpose: the helper has to read the one it is given and then
    // restore this one.
    RenderTexture::SetActive(elsewhere.get());

    auto inverted = RenderTextureExtensions::ToTextureAndInverseAlpha(*target);
    EXPECT_EQ(inverted->width(), 3);
    EXPECT_EQ(inverted->height(), 2);
    EXPECT_EQ(inverted->mipmapCount(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(inverted->GetPixels32()[i], i == 4 ? Color32(1, 2, 3, 191) : Color32(40, 80, 120, 255)) << i;
    EXPECT_EQ(RenderTexture::active(), elsewhere.get()) << "the active target comes back";

    auto plain = RenderTextureExtensions::ToTexture(*target, TextureFormat::ARGB32);
    EXPECT_EQ(plain->format(), TextureFormat::ARGB32);
    EXPECT_EQ(plain->GetPixels32()[4], Color32(1, 2, 3, 64));
    // RGB24 stores no alpha, so the pixel reads as opaque although the target holds 0 there.
    EXPECT_EQ(TextureUtility::CreateTexture(*target, TextureFormat::RGB24)->GetPixels32()[0],
              Color32(40, 80, 120, 255));
    // The active target is shared by the whole process and must not go on naming a target that is
    // released when this test ends.
    RenderTexture::SetActive(nullptr);
}

TEST(TextureHelpersTest, UndecodableBytesGiveNothingWithAWarning) {
    TestClock clock;
    // Four bytes for each of 5 x 3 pixels, all 200. The picture only has to be valid, because its
    // intact file is decoded first to show that the failures below come from the damage.
    std::vector<std::uint8_t> rgba(4 * 5 * 3, 200), png;
    std::string error;
    ASSERT_TRUE(ImageCodec::EncodePng(rgba, 5, 3, true, png, error)) << error;
    auto decoded = TextureUtility::LoadTextureFromBytes(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 5);
    EXPECT_EQ(decoded->height(), 3);
    EXPECT_TRUE(decoded->isReadable());

    // Half a file still begins with the PNG signature, so it fails later in decoding than the
    // plain text does, and the empty array has nothing to read at all.
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    for (const auto& bytes : {truncated, garbage, std::vector<std::uint8_t>()}) {
        Testing::LogCapture log;
        EXPECT_FALSE(TextureUtility::LoadTextureFromBytes(bytes));
        EXPECT_TRUE(log.Contains(LogType::Warning, "Failed to load texture from byte array."));
    }
}

// Every blitting helper gives its temporary target back, also when drawing fails; the failure
// reaches the caller and the active target is the one before.
TEST(TextureHelpersTest, TemporaryTargetsAlwaysGoBack) {
    TestClock clock;
    auto texture = RedBesideClear();
    auto elsewhere = RenderTexture::Create(2, 2);
    RenderTexture::SetActive(elsewhere.get());
    // Counted after the setup, so the checks hold whatever number was already in use.
    const int before = RenderTexture::temporariesInUse();
    const std::function<void(const Texture&)> operations[] = {
        [](const Texture& t) { TextureUtility::ResizeTexture(t, 4, 4); },
        [](const Texture& t) { Texture2DExtension::ResizeTexture(t, 4, 4); },
        [](const Texture& t) {
            TextureUtility::TrimTexture(t, {4, 4}, {2, 2}, {0, 0});
        },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE("operation " + std::to_string(i));
        operations[i](*texture);
        EXPECT_EQ(RenderTexture::temporariesInUse(), before);
        EXPECT_EQ(RenderTexture::active(), elsewhere.get());
    }

    // The shared pointer keeps the memory alive, so the reference stays valid, yet the texture
    // counts as destroyed and drawing from it throws. Each operation must then give its target
    // back and restore the active one while the exception passes through.
    auto gone = RedBesideClear();
    Object::DestroyImmediate(gone.get());
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE("failing operation " + std::to_string(i));
        EXPECT_THROW(operations[i](*gone), NullReferenceException);
        EXPECT_EQ(RenderTexture::temporariesInUse(), before);
        EXPECT_EQ(RenderTexture::active(), elsewhere.get());
    }
    // Result sizes without a whole pixel are refused: a width of zero here, and half a pixel in
    // the trim below. The count checked afterwards shows that these early failures keep no target
    // either.
    EXPECT_THROW(TextureUtility::ResizeTexture(*texture, 0, 4), ArgumentException);
    EXPECT_THROW(TextureUtility::TrimTexture(*texture, {0.5f, 4}, {1, 1}, {0, 0}), ArgumentException);
    EXPECT_EQ(RenderTexture::temporariesInUse(), before);
    RenderTexture::SetActive(nullptr);
}

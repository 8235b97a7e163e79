/*
 * Draws small shapes with a software rasterizer into textures a few pixels wide and compares the
 * stored bytes with results worked out by hand, from edge coverage and blending to sampling,
 * clipping, stencil and material passes. A test clears or fills a target, wraps it in a
 * RenderTarget for a Rasterizer, sets up a RasterState and reads the pixels back after drawing.
 * Where the rasterizer may take a shortcut, the same picture is drawn in two ways, or with a pass
 * that makes a wrongly skipped fragment visible. The state holds plain pointers to texture, pass
 * and context, so these have to outlive the draws. The last test also relies on a row cache shared
 * beyond any one rasterizer, which ages by the test clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/render/MaterialPass.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScaledRows.h"
#include "engine/render/Texture2D.h"

using namespace Engine;
using DrawTest::Solid;

namespace {

// Position and clip position get the same numbers, so a vertex is given directly in target pixels.
// The uv defaults to (0, 0), which is enough for draws without a texture.
RasterVertex At(float x, float y, Color color = Color::white(), Vector2 uv = {}) {
    RasterVertex v;
    v.position = {x, y};
    v.uv = uv;
    v.color = color;
    v.clipPosition = {x, y};
    return v;
}

// Clearing sets the starting bytes directly, so what a test later reads depends on its own draws
// and this fill.
std::shared_ptr<RenderTexture> Target(int width, int height, Color32 fill) {
    auto target = RenderTexture::Create(width, height);
    target->Clear(fill);
    return target;
}

// Compares all four channels without tolerance: a pixel off by one in a single channel is not
// counted, so a full count also proves exact rounding.
int CountPixels(const Texture& texture, Color32 color) {
    int count = 0;
    for (Color32 c : texture.pixelBuffer()) count += c.r == color.r && c.g == color.g && c.b == color.b && c.a == color.a;
    return count;
}

}  // namespace

// Draws with half alpha because an opaque colour would hide a pixel covered twice. A gap or an
// overlap along a shared edge both lower the count below 256.
TEST(RasterizerTest, TrianglesSharingEdgesCoverEveryPixelExactlyOnce) {
    TestClock clock;
    auto target = Target(16, 16, Color32(0, 0, 0, 255));
    Rasterizer rasterizer(RenderTarget::Of(*target, true));
    RasterState state;
    const Color half(1, 1, 1, 0.5f);
    // A fan around an off-grid centre: every pixel of the square lies in exactly one triangle.
    const RasterVertex centre = At(7.3f, 9.1f, half);
    const RasterVertex ring[] = {At(0, 0, half), At(16, 0, half), At(16, 16, half), At(0, 16, half), At(0, 0, half)};
    // The ring repeats its first corner as a fifth entry, so the last step (i = 3) can read
    // ring[4] and close the fan.
    for (int i = 0; i < 4; ++i) rasterizer.DrawTriangle(centre, ring[i], ring[i + 1], state);
    // Blended once: 128 on black; twice would be 191, never: 0.
    EXPECT_EQ(CountPixels(*target, Color32(128, 128, 128, 255)), 16 * 16);
}

// The two rectangles meet at x = 5. The first spans x 1 to 5 and y 2 to 5, which is 4 * 3 = 12
// pixels; the second spans x 5 to 7, which is 2 * 3 = 6. Pixel 4 must be red and pixel 5 blue, and
// row 5 lies just past the far edge, so it stays clear.
TEST(RasterizerTest, RectanglesOnPixelEdgesFillExactlyTheirPixels) {
    TestClock clock;
    auto target = Target(8, 8, Color32(0, 0, 0, 0));
    Rasterizer rasterizer(RenderTarget::Of(*target));
    RasterState state;
    rasterizer.DrawRect(Rect(1, 2, 4, 3), state, Color::red());
    rasterizer.DrawRect(Rect(5, 2, 2, 3), state, Color::blue());
    EXPECT_EQ(CountPixels(*target, Color32(255, 0, 0, 255)), 12);
    EXPECT_EQ(CountPixels(*target, Color32(0, 0, 255, 255)), 6);
    EXPECT_PIXEL(*target, 4, 2, Color32(255, 0, 0, 255), 0);
    EXPECT_PIXEL(*target, 5, 4, Color32(0, 0, 255, 255), 0);
    EXPECT_PIXEL(*target, 1, 5, Color32(0, 0, 0, 0), 0);
}

// One blend over one stored colour. opaqueTarget is handed to RenderTarget::Of and marks a surface
// whose alpha is to stay full, like the screen.
struct BlendCase {
    const char* name;
    Color32 stored;
    bool opaqueTarget;
    Color source;
    Color32 expected;
};

// The sprite and UI blend state (colour SrcAlpha / OneMinusSrcAlpha, alpha One / OneMinusSrcAlpha)
// leaves what a GPU leaves: over transparent black the colour comes out weighted by its alpha.
TEST(RasterizerTest, AlphaBlendLeavesWhatTheGpuLeaves) {
    // The expected bytes are exact. For half red over half blue, the source alpha is 128, so
    // 127/255 of the stored colour remains: blue 255 becomes 127, and alpha becomes 128 + 128 *
    // 127/255, rounded to 192. Over transparent black the stored red is 128 and not 255, because
    // the colour is weighted even when nothing lies beneath.
    const BlendCase cases[] = {
        {"half red over transparent black", {0, 0, 0, 0}, false, {1, 0, 0, 0.5f}, {128, 0, 0, 128}},
        {"half red over opaque blue", {0, 0, 255, 255}, false, {1, 0, 0, 0.5f}, {128, 0, 127, 255}},
        {"half red over half blue", {0, 0, 255, 128}, false, {1, 0, 0, 0.5f}, {128, 0, 127, 192}},
        {"opaque green replaces", {10, 20, 30, 40}, false, {0, 1, 0, 1}, {0, 255, 0, 255}},
        {"invisible changes nothing", {10, 20, 30, 40}, false, {1, 1, 1, 0}, {10, 20, 30, 40}},
        {"the screen stays opaque", {0, 0, 255, 255}, true, {1, 0, 0, 0.25f}, {64, 0, 191, 255}},
    };
    for (const BlendCase& c : cases) {
        TestClock clock;
        auto target = Target(2, 2, c.stored);
        Rasterizer rasterizer(RenderTarget::Of(*target, c.opaqueTarget));
        // A default RasterState is used on purpose: it carries the blend under test, so changing
        // the default blend breaks these cases.
        rasterizer.DrawRect(Rect(0, 0, 2, 2), RasterState(), c.source);
        EXPECT_PIXEL(*target, 1, 1, c.expected, 0) << c.name;
    }
}

// Stretches a black and a white texel over 8 pixels, so a pixel's red tells which texel it took.
// With uvRight 2, pixel 4 has its centre at u = 4.5/4 = 1.125: Repeat brings it back to 0.125, the
// black texel, while Clamp holds it on the white one.
TEST(RasterizerTest, FilterModeAndWrapModeChooseTheTexels) {
    TestClock clock;
    auto texture = Texture2D::Create(2, 1);
    texture->SetPixels32(std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}});
    texture->Apply();
    struct Case {
        FilterMode filter;
        TextureWrapMode wrap;
        float uvRight;
        // For the bilinear case, pixel 2 lies at 2.5/8 * 2 - 0.5 = 0.125 of the way from the black
        // to the white texel, about 32, and pixel 5 at 0.875, about 223. Both fit just inside the
        // open range. Pixels 0, 1, 6 and 7 fall beyond the texel centres and clamp to pure black
        // or white.
        std::vector<int> expectedRed;  // the 8 pixels' red, -1 for "between 30 and 225"
    };
    const Case cases[] = {
        {FilterMode::Point, TextureWrapMode::Clamp, 1, {0, 0, 0, 0, 255, 255, 255, 255}},
        {FilterMode::Point, TextureWrapMode::Repeat, 2, {0, 0, 255, 255, 0, 0, 255, 255}},
        {FilterMode::Point, TextureWrapMode::Clamp, 2, {0, 0, 255, 255, 255, 255, 255, 255}},
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 1, {0, 0, -1, -1, -1, -1, 255, 255}},
    };
    // The texture is shared between the cases, so both modes are set again for each one; otherwise
    // a case would inherit the mode of the one before.
    for (const Case& c : cases) {
        texture->SetFilterMode(c.filter);
        texture->SetWrapMode(c.wrap);
        auto target = Target(8, 1, Color32(0, 0, 0, 0));
        Rasterizer rasterizer(RenderTarget::Of(*target));
        RasterState state;
        state.texture = texture.get();
        rasterizer.DrawRect(Rect(0, 0, 8, 1), state, Color::white(), Rect(0, 0, c.uvRight, 1));
        for (int x = 0; x < 8; ++x) {
            int red = DrawTest::PixelAt(*target, x, 0).r;
            int want = c.expectedRed[static_cast<std::size_t>(x)];
            if (want < 0)
                EXPECT_TRUE(red > 30 && red < 225) << "x " << x << " red " << red;
            else
                EXPECT_NEAR(red, want, 1) << "x " << x;
        }
    }
}

// Spans that stay inside the texture sample without wrapping; spans that leave it wrap. Moving the
// texture coordinates by a whole period must not change a pixel, whichever way each one is sampled.
// Legs of 32 pixels keep every coordinate exact, so any difference is a sampling fault.
TEST(RasterizerTest, TurnedBilinearDrawsLookTheSameOneWrapPeriodAway) {
    TestClock clock;
    auto texture = Texture2D::Create(8, 8);
    std::vector<Color32> texels;
    // The channels step by different amounts, so a wrong neighbour shows up in the result, and
    // every fifth texel is fully clear, so weighting by alpha is exercised too.
    for (int i = 0; i < 64; ++i)
        texels.emplace_back(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i * 3),
                            static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(i % 5 == 0 ? 0 : 128 + i));
    texture->SetPixels32(texels);
    texture->Apply();
    struct Case {
        TextureWrapMode wrap;
        // Distance in uv after which the picture repeats. Mirror needs 2, since a shift by 1 would
        // land on the reflected tile.
        float period;
    };
    for (const Case c : {Case{TextureWrapMode::Repeat, 1}, Case{TextureWrapMode::Mirror, 2}}) {
        texture->SetWrapMode(c.wrap);
        // Across the 32-pixel leg u grows by 1 and v by 1/4, so the steps are 1/32 and 1/128 per
        // pixel; down the other leg they are -1/128 and 1/32. Unshifted, u runs from -0.375 to
        // 0.875 and v from 0.0625 to 1.0625, so some spans cross a border of the texture and
        // others stay inside.
        auto draw = [&](float shift) {
            auto target = Target(40, 40, Color32(0, 0, 0, 0));
            Rasterizer rasterizer(RenderTarget::Of(*target));
            RasterState state;
            state.texture = texture.get();
            // A turned and sheared mapping whose spans run out of the texture on either side.
            rasterizer.DrawTriangle(At(4, 4, Color::white(), {shift - 0.125f, shift + 0.0625f}),
                                    At(36, 4, Color::white(), {shift + 0.875f, shift + 0.3125f}),
                                    At(4, 36, Color::white(), {shift - 0.375f, shift + 1.0625f}), state);
            auto pixels = target->pixelBuffer();
            // The pixels are copied out because the target lives only as long as this call.
            return std::vector<Color32>(pixels.begin(), pixels.end());
        };
        const std::vector<Color32> near = draw(0), far = draw(c.period);
        // Guards the comparison below: two empty pictures would match as well. The triangle covers
        // about 32 * 32 / 2 = 512 pixels, and some of them come out clear because of the clear
        // texels.
        EXPECT_GT(std::count_if(near.begin(), near.end(), [](Color32 p) { return p.a != 0; }), 300);
        for (std::size_t i = 0; i < near.size(); ++i)
            ASSERT_EQ(near[i], far[i]) << "wrap " << static_cast<int>(c.wrap) << " pixel " << i % 40 << ", " << i / 40;
    }
}

// Filtering a texture drawn texel on pixel gives back the texels: no neighbour leaks in at the edges.
// Half a pixel off, the same draw mixes neighbours.
TEST(RasterizerTest, BilinearTexelOnPixelDrawsMatchNearestTexelDraws) {
    TestClock clock;
    auto texture = Texture2D::Create(5, 3);
    std::vector<Color32> texels;
    for (int i = 0; i < 15; ++i)
        texels.emplace_back(static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(i * 5),
                            static_cast<std::uint8_t>(200 - i),
                            static_cast<std::uint8_t>(i % 4 == 0 ? 0 : 60 + i * 12));
    texture->SetPixels32(texels);
    texture->SetWrapMode(TextureWrapMode::Repeat);
    texture->Apply();
    // The second rectangle starts one period to the left and spans three, so the texel on pixel
    // match must also hold across the seams of a repeated texture.
    for (const Rect& uv : {Rect(0, 0, 1, 1), Rect(-1, 2, 3, 1)}) {
        auto draw = [&](FilterMode filter) {
            texture->SetFilterMode(filter);
            auto target = Target(20, 8, Color32(10, 90, 30, 200));
            Rasterizer rasterizer(RenderTarget::Of(*target));
            RasterState state;
            state.texture = texture.get();
            // The size follows the uv extent, which keeps one texel per pixel: a uv width of 3
            // gives 15 pixels, from x = 2 to 17, still inside the 20-pixel target.
            rasterizer.DrawRect(Rect(2, 3, 5 * uv.width(), 3 * uv.height()), state, Color::white(), uv);
            auto pixels = target->pixelBuffer();
            return std::vector<Color32>(pixels.begin(), pixels.end());
        };
        // Whole targets are compared exactly, including the untouched background, so a filtered
        // draw that spills outside its rectangle fails too.
        EXPECT_EQ(draw(FilterMode::Bilinear), draw(FilterMode::Point)) << "uv x " << uv.x();
    }
    // Opaque texels half a pixel to the right: each pixel is the mean of two neighbours in a row.
    std::vector<Color32> opaque(texels);
    // With full alpha the blend replaces the background, so a pixel read back is the filtered
    // colour itself.
    for (Color32& c : opaque) c.a = 255;
    texture->SetPixels32(opaque);
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->Apply();
    auto target = Target(20, 8, Color32(0, 0, 0, 255));
    Rasterizer rasterizer(RenderTarget::Of(*target));
    RasterState state;
    state.texture = texture.get();
    // The centre of pixel 3 is 3.5, one unit into the rectangle and so on the border between
    // texels 0 and 1, which gives both equal weight.
    rasterizer.DrawRect(Rect(2.5f, 3, 5, 3), state);
    // Pixels 2 and 7 are left out: their centres fall on the rectangle's own edges, where coverage
    // and the wrapped neighbour would matter as well.
    for (int x = 3; x <= 6; ++x) {
        const Color32 left = opaque[static_cast<std::size_t>(x - 3)], right = opaque[static_cast<std::size_t>(x - 2)];
        const Color32 got = DrawTest::PixelAt(*target, x, 3);
        EXPECT_NEAR(got.r, (left.r + right.r) / 2.0, 1) << "x " << x;
        EXPECT_NEAR(got.g, (left.g + right.g) / 2.0, 1) << "x " << x;
        EXPECT_NEAR(got.b, (left.b + right.b) / 2.0, 1) << "x " << x;
    }
}

// A translucent colour over a row whose pixels repeat and change: every pixel blends over its own
// stored colour, as if it were drawn alone.
TEST(RasterizerTest, TranslucentColourOverMixedRowBlendsEachPixelOverItsOwnColour) {
    // The row mixes runs of equal pixels with single ones, so a blend result reused from the pixel
    // before is wrong as soon as the stored colour changes.
    TestClock clock;
    const std::vector<Color32> row = {{200, 10, 10, 255}, {200, 10, 10, 255}, {10, 200, 10, 255}, {10, 200, 10, 255},
                                      {200, 10, 10, 255}, {0, 0, 0, 0},       {0, 0, 0, 0},       {40, 40, 250, 90},
                                      {40, 40, 250, 90},  {200, 10, 10, 255}};
    const int width = static_cast<int>(row.size());
    for (bool opaque : {false, true}) {
        // Writes the stored colours straight into the buffer, so no blending touches them before
        // the draw under test. For an opaque target, alpha is raised to 255 first to match what
        // such a surface holds.
        auto fill = [&] {
            auto target = RenderTexture::Create(width, 1);
            auto pixels = target->pixelBuffer();
            for (int x = 0; x < width; ++x) {
                Color32 c = row[static_cast<std::size_t>(x)];
                if (opaque) c.a = 255;
                pixels[static_cast<std::size_t>(x)] = c;
            }
            return target;
        };
        const Color colour(0.2f, 0.6f, 0.9f, 0.45f);
        auto whole = fill(), single = fill();
        Rasterizer(RenderTarget::Of(*whole, opaque))
            .DrawRect(Rect(0, 0, static_cast<float>(width), 1), RasterState(), colour);
        // Drawn as one-pixel rectangles, a pixel has no neighbour in its span to share a result
        // with, which makes this the reference for the whole-row draw.
        Rasterizer one(RenderTarget::Of(*single, opaque));
        for (int x = 0; x < width; ++x) one.DrawRect(Rect(static_cast<float>(x), 0, 1, 1), RasterState(), colour);
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(DrawTest::PixelAt(*whole, x, 0), DrawTest::PixelAt(*single, x, 0))
                << "opaque " << opaque << " x " << x;
        // Shows that the stored red and green still come through at alpha 0.45. Without this, a
        // draw that ignored the destination would pass the comparison above.
        EXPECT_NE(DrawTest::PixelAt(*whole, 0, 0), DrawTest::PixelAt(*whole, 2, 0));
    }
}

TEST(RasterizerTest, ClipRectangleDropsOutsideAndFadesOverItsSoftness) {
    TestClock clock;
    auto target = Target(10, 1, Color32(0, 0, 0, 255));
    Rasterizer rasterizer(RenderTarget::Of(*target, true));
    RasterState state;
    state.hasClipRect = true;
    // Spans x 2 to 8, so pixels 2 and 7 are the outermost ones kept. Its height reaches well past
    // the single row, so y has no part in the result.
    state.clipRect = Rect(2, -5, 6, 10);
    rasterizer.DrawRect(Rect(0, 0, 10, 1), state, Color::white());
    EXPECT_PIXEL(*target, 1, 0, Color32(0, 0, 0, 255), 0);
    EXPECT_PIXEL(*target, 2, 0, Color32(255, 255, 255, 255), 0);
    EXPECT_PIXEL(*target, 7, 0, Color32(255, 255, 255, 255), 0);
    EXPECT_PIXEL(*target, 8, 0, Color32(0, 0, 0, 255), 0);

    // The target has to be black again, since fading white over the white left by the first draw
    // would show no fade.
    target->Clear(Color32(0, 0, 0, 255));
    // Now the rectangle covers the full row, so any darkening comes from the softness and not from
    // the hard edge.
    state.clipRect = Rect(0, -5, 10, 10);
    state.clipSoftness = {4, 0};
    rasterizer.DrawRect(Rect(0, 0, 10, 1), state, Color::white());
    // Pixel centres 0.5 and 2.5 units inside the left edge: 1/8 and 5/8 of full.
    EXPECT_PIXEL(*target, 0, 0, Color32(32, 32, 32, 255), 3);
    EXPECT_PIXEL(*target, 2, 0, Color32(159, 159, 159, 255), 3);
    // The centre of pixel 5 is 5.5 units from the left edge and 4.5 from the right, both beyond
    // the softness of 4, so it gets full strength.
    EXPECT_PIXEL(*target, 5, 0, Color32(255, 255, 255, 255), 1);
}

TEST(RasterizerTest, BlendFactorsOtherThanOverApplyToStoredColours) {
    struct Case {
        const char* name;
        BlendState blend;
        Color32 stored;
        Color source;
        Color32 expected;
    };
    // Off stores the source unweighted, so red stays 255 and only alpha shows the 0.5. In the
    // additive case green is 0.2 * 255 + 100 = 151 and alpha 128 + 100 = 228. In the last case a
    // Zero source factor for alpha leaves 255 * 0.5, about 128, so an opaque destination becomes
    // translucent.
    const Case cases[] = {
        {"off replaces, alpha too", BlendState::Off(), {0, 0, 255, 255}, {1, 0, 0, 0.5f}, {255, 0, 0, 128}},
        {"additive", BlendState::Factors(BlendMode::One, BlendMode::One, BlendMode::One, BlendMode::One),
         {0, 100, 0, 100}, {0.5f, 0.2f, 0, 0.5f}, {128, 151, 0, 228}},
        {"colour by alpha, alpha cut", BlendState::Factors(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha,
                                                           BlendMode::Zero, BlendMode::OneMinusSrcAlpha),
         {0, 0, 255, 255}, {1, 0, 0, 0.5f}, {128, 0, 128, 128}},
    };
    for (const Case& c : cases) {
        TestClock clock;
        auto target = Target(1, 1, c.stored);
        Rasterizer rasterizer(RenderTarget::Of(*target));
        RasterState state;
        state.blend = c.blend;
        rasterizer.DrawRect(Rect(0, 0, 1, 1), state, c.source);
        EXPECT_PIXEL(*target, 0, 0, c.expected, 2) << c.name;
    }
}

// Follows a mask through its whole life: mark its shape, draw content limited to it, then take the
// marks away with the same shape.
TEST(RasterizerTest, StencilLimitsDrawingToWhatTheMaskShapeCovered) {
    TestClock clock;
    auto target = Target(8, 8, Color32(0, 0, 0, 255));
    std::vector<std::uint8_t> stencil(64, 0);
    RenderTarget surface = RenderTarget::Of(*target, true);
    // The stencil is one byte per pixel, 8 * 8 = 64, owned by the vector. The surface holds a
    // plain pointer into it, so the vector must not be resized or destroyed while drawing goes on.
    surface.stencil = stencil.data();
    Rasterizer rasterizer(surface);

    RasterState mask;
    mask.stencilMode = StencilMode::Increment;
    // The mask shape changes the stencil alone. With colour writes on, its default colour would
    // show up in the target.
    mask.colorWrite = false;
    rasterizer.DrawRect(Rect(2, 2, 4, 4), mask);
    RasterState inside;
    inside.stencilMode = StencilMode::Test;
    // Increment raised the 4 * 4 pixels under the mask from 0 to 1, so a test against 1 lets just
    // those 16 through although the draw covers all 64.
    inside.stencilRef = 1;
    rasterizer.DrawRect(Rect(0, 0, 8, 8), inside, Color::green());
    EXPECT_EQ(CountPixels(*target, Color32(0, 255, 0, 255)), 16);
    EXPECT_PIXEL(*target, 1, 1, Color32(0, 0, 0, 255), 0);

    // The same rectangle has to be drawn again: a different shape would leave marks behind or
    // change pixels that were not marked.
    mask.stencilMode = StencilMode::Decrement;
    rasterizer.DrawRect(Rect(2, 2, 4, 4), mask);
    EXPECT_EQ(std::count(stencil.begin(), stencil.end(), 0), 64);
}

namespace {

// Swaps red and blue and reports what it saw.
class SwapPass final : public MaterialPass {
public:
    // Mutable because Shade is const. They hold the values of the fragment shaded last, which is
    // enough for a draw with one texel and one colour throughout.
    mutable Color lastTexel;
    mutable Color lastColor;
    void Shade(const MaterialContext&, std::span<Fragment> fragments) const override {
        for (Fragment& f : fragments) {
            lastTexel = f.texel;
            lastColor = f.color;
            // The result arrives already holding texel times vertex colour, so the swap works on
            // the tinted colour. The new Color is built in full before it is assigned, so no
            // channel is read after being overwritten.
            f.result = Color(f.result.b, f.result.g, f.result.r, f.result.a);
        }
    }
};

}  // namespace

TEST(RasterizerTest, MaterialPassShadesEachFragmentFromTexelAndVertexColour) {
    TestClock clock;
    auto texture = Solid(2, 2, Color32(255, 128, 0, 255));
    auto target = Target(4, 4, Color32(0, 0, 0, 0));
    Rasterizer rasterizer(RenderTarget::Of(*target));
    SwapPass pass;
    // The material may be null here because the pass ignores its context.
    MaterialContext context(nullptr, nullptr, texture.get());
    RasterState state;
    state.texture = texture.get();
    state.pass = &pass;
    state.context = &context;
    rasterizer.DrawRect(Rect(0, 0, 4, 4), state, Color(1, 1, 1, 0.5f));
    // The texel reaches the pass without the tint, and the vertex colour comes separately: green
    // is the texture's 128/255, while the half alpha is found in the colour.
    EXPECT_NEAR(pass.lastTexel.g, 128 / 255.0f, 0.01f);
    EXPECT_NEAR(pass.lastColor.a, 0.5f, 0.001f);
    // Swapped (0, 128, 255) at half alpha, blended over transparent black: colour times alpha.
    EXPECT_PIXEL(*target, 2, 2, Color32(0, 64, 128, 128), 1);
}

namespace {

// A pass that says what drawing may skip: it paints a clear texel opaque red unless it promises
// to keep clear texels clear, and adds uv.x to green unless it promises to read only texel and
// colour; otherwise it swaps red and blue.
class PromisingPass final : public MaterialPass {
public:
    PromisingPass(bool keepsClear, bool texelOnly) : keepsClear_(keepsClear), texelOnly_(texelOnly) {}
    void Shade(const MaterialContext&, std::span<Fragment> fragments) const override {
        for (Fragment& f : fragments) {
            // A pass without the promise turns the clear texel opaque red, so skipping that
            // fragment by mistake leaves the grey background showing.
            if (f.texel.a == 0 && !keepsClear_) {
                f.result = Color(1, 0, 0, 1);
                continue;
            }
            // A clear texel under the promise also ends up here. Its green may become uv.x, but
            // its alpha stays 0, so blending adds nothing and the background is kept.
            f.result = Color(f.result.b, texelOnly_ ? f.result.g : f.uv.x, f.result.r, f.result.a);
        }
    }
    // The two answers must agree with what Shade does, since drawing may rely on them to leave out
    // fragments or to reuse a result.
    bool keepsClearTexelsClear() const override { return keepsClear_; }
    bool ShadesTexelAndColorOnly(const MaterialContext&) const override { return texelOnly_; }

private:
    bool keepsClear_;
    bool texelOnly_;
};

}  // namespace

// A 4 x 1 texture of a clear texel, two equal ones and another, drawn texel on pixel over grey.
TEST(RasterizerTest, FloatPassShortcutsGiveWhatShadingEveryFragmentGives) {
    TestClock clock;
    const Color32 grey(100, 100, 100, 255), clear(0, 0, 0, 0), orange(255, 128, 0, 255), teal(0, 128, 128, 255);
    auto texture = Texture2D::Create(4, 1);
    const Color32 texels[] = {clear, orange, orange, teal};
    std::copy(std::begin(texels), std::end(texels), texture->pixelBuffer().begin());
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    struct Case {
        const char* name;
        bool keepsClear, texelOnly;
        // Green of the two orange pixels: the texel's, or uv.x at each pixel's centre.
        std::uint8_t green1, green2;
        Color32 first;
    };
    // Orange (255, 128, 0) swaps to (0, 128, 255). Without the texel-only promise green is uv.x:
    // 1.5/4 = 0.375 gives 96 and 2.5/4 = 0.625 gives 159, so the two equal texels must differ and
    // a reused result is caught.
    const Case cases[] = {
        {"no promises", false, false, 96, 159, Color32(255, 0, 0, 255)},
        {"clear stays clear", true, false, 96, 159, grey},
        {"texel and colour only", false, true, 128, 128, Color32(255, 0, 0, 255)},
        {"both", true, true, 128, 128, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Target(4, 1, grey);
        Rasterizer rasterizer(RenderTarget::Of(*target));
        PromisingPass pass(c.keepsClear, c.texelOnly);
        MaterialContext context(nullptr, nullptr, texture.get());
        RasterState state;
        state.texture = texture.get();
        state.pass = &pass;
        state.context = &context;
        rasterizer.DrawRect(Rect(0, 0, 4, 1), state);
        EXPECT_PIXEL(*target, 0, 0, c.first, 0);
        EXPECT_PIXEL(*target, 1, 0, Color32(0, c.green1, 255, 255), 0);
        EXPECT_PIXEL(*target, 2, 0, Color32(0, c.green2, 255, 255), 0);
        // Teal has 128 as its green only under this promise; otherwise green would be uv.x at
        // 3.5/4.
        if (c.texelOnly) {
            EXPECT_PIXEL(*target, 3, 0, Color32(128, 128, 0, 255), 0);
        }

        // The same texels again in another colour: this draw's colour, not what the last gave.
        rasterizer.DrawRect(Rect(0, 0, 4, 1), state, Color(0, 1, 1, 1));
        // The tint removes red before the swap, so orange loses the blue it had in the first draw,
        // 255 to 0. Teal has no red to lose and keeps its result.
        if (c.texelOnly) {
            EXPECT_PIXEL(*target, 1, 0, Color32(0, 128, 0, 255), 0);
            EXPECT_PIXEL(*target, 3, 0, Color32(128, 128, 0, 255), 0);
        }
    }

    // Colours that change across the draw: each fragment shaded with its own.
    auto target = Target(4, 1, grey);
    Rasterizer rasterizer(RenderTarget::Of(*target));
    PromisingPass pass(true, true);
    MaterialContext context(nullptr, nullptr, texture.get());
    RasterState state;
    state.texture = texture.get();
    state.pass = &pass;
    state.context = &context;
    const Color dark(0.5f, 0.5f, 0.5f, 1), white = Color::white();
    rasterizer.DrawQuad(At(0, 0, dark, {0, 0}), At(4, 0, white, {1, 0}), At(4, 1, white, {1, 1}),
                        At(0, 1, dark, {0, 1}), state);
    const Color32 left = DrawTest::PixelAt(*target, 1, 0), right = DrawTest::PixelAt(*target, 2, 0);
    // Both pixels take the same orange texel, but the colour rises from 0.5 to 1 across the quad:
    // about 0.69 at pixel 1 and 0.81 at pixel 2. The swap moves that into blue, so a result reused
    // for equal texels would make the two sides equal.
    EXPECT_LT(left.b, right.b);
}

// Filtered rows kept from one drawing to the next (frame after frame) show the texture's pixels of
// the moment: a change to the texture is drawn, and a mapping drawn no more is let go.
TEST(RasterizerTest, ScaledRowsKeptAcrossDrawingsFollowTheTexture) {
    TestClock clock;
    const Color32 red(200, 0, 0, 255), green(0, 180, 0, 255);
    auto texture = Solid(4, 4, red, FilterMode::Bilinear);
    // Target and rasterizer are new on each call, so whatever carries over from one drawing to the
    // next lives in the texture or the shared cache.
    auto drawn = [&texture] {
        auto target = Target(16, 16, Color32(0, 0, 0, 0));
        Rasterizer rasterizer(RenderTarget::Of(*target));
        RasterState state;
        state.texture = texture.get();
        rasterizer.DrawRect(Rect(0, 0, 16, 16), state);
        return DrawTest::PixelAt(*target, 8, 8);
    };
    for (int frame = 0; frame < 3; ++frame, clock.Advance()) EXPECT_EQ(drawn(), red) << "frame " << frame;
    auto pixels = texture->pixelBuffer();
    std::fill(pixels.begin(), pixels.end(), green);
    // The buffer is written in place, and Apply follows before the next draw. Rows kept from the
    // red frames would still give red below.
    texture->Apply();
    EXPECT_EQ(drawn(), green);
    // Shows that rows really were kept; otherwise the check for zero after trimming would prove
    // nothing.
    EXPECT_GT(ScaledRowCache::Shared().mappings(), 0u);

    // One frame more than KeepFrames puts the last use past the keeping time, so the trim has to
    // drop the mapping. The cache is shared, so the zero below counts mappings left by other
    // drawing too.
    clock.AdvanceFrames(ScaledRowCache::KeepFrames + 1);
    Rasterizer::TrimTextureCache();
    EXPECT_EQ(ScaledRowCache::Shared().mappings(), 0u);
    // Drawing after the trim must build the rows afresh and still give the current colour.
    EXPECT_EQ(drawn(), green);
}

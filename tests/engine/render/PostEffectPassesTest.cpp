#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/render/BuiltinMaterials.h"
#include "engine/render/ColorMatrixPass.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/GaussianBlurPass.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

using namespace Engine;

namespace {

std::shared_ptr<Texture2D> PictureOf(int width, int height, const std::vector<Color32>& pixels) {
    auto texture = Texture2D::Create(width, height);
    texture->SetPixels32(pixels);
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    return texture;
}

// Sigma pixels at the picture's own width.
std::shared_ptr<Material> BlurWithSigma(float sigma, int width) {
    auto material = BuiltinMaterials::Load(BuiltinMaterials::BlurEffectPath);
    material->SetFloat(GaussianBlurPass::SigmaProperty, sigma);
    material->SetFloat(GaussianBlurPass::ReferenceWidthProperty, static_cast<float>(width));
    return material;
}

}  // namespace

TEST(PostEffectPassesTest, BuiltInMaterialsAreFoundByPathWithTheirShaders) {
    TestClock clock;
    auto blur = BuiltinMaterials::Load("Material/PostEffect/BlurEffect");
    auto overlay = BuiltinMaterials::Load("Material/PostEffect/OverlayBlend");
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(blur->shader()->name(), "PostEffect/BlurEffect");
    EXPECT_EQ(overlay->shader()->name(), "PostEffect/OverlayBlend");
    EXPECT_NE(blur, BuiltinMaterials::Load(BuiltinMaterials::BlurEffectPath));
    EXPECT_EQ(BuiltinMaterials::Load("Material/PostEffect/Nothing"), nullptr);
    EXPECT_NE(Shader::Find("PostEffect/ColorMatrix"), nullptr);
}

// A single opaque pixel spreads into a bell of its own colour: alpha falls off with distance, the
// same on every side, and the straight colour stays the pixel's (transparent neighbours add none).
TEST(PostEffectPassesTest, BlurSpreadsAPixelAsAGaussianOfItsOwnColour) {
    TestClock clock;
    constexpr int Size = 21;
    std::vector<Color32> pixels(Size * Size, Color32(0, 0, 0, 0));
    pixels[10 * Size + 10] = Color32(255, 0, 0, 255);
    auto source = PictureOf(Size, Size, pixels);
    auto out = RenderTexture::Create(Size, Size);
    auto blur = BlurWithSigma(2, Size);
    FullScreenPass::Blit(*source, *out, blur.get());

    const double peak = 255.0 / (2 * M_PI * 4);
    EXPECT_NEAR(DrawTest::PixelAt(*out, 10, 10).a, peak, 1.5);
    EXPECT_NEAR(DrawTest::PixelAt(*out, 12, 10).a, peak * std::exp(-0.5), 1.5);
    for (auto [x, y] : {std::pair{8, 10}, {10, 8}, {10, 12}})
        EXPECT_EQ(DrawTest::PixelAt(*out, x, y).a, DrawTest::PixelAt(*out, 12, 10).a);
    const Color32 side = DrawTest::PixelAt(*out, 13, 11);
    EXPECT_EQ(side.r, 255);
    EXPECT_EQ(side.g, 0);
    EXPECT_EQ(DrawTest::PixelAt(*out, 0, 0), Color32(0, 0, 0, 0));
}

// Beyond the picture reads transparent black: an opaque picture keeps full alpha inside and loses
// about half at an edge and three quarters at a corner.
TEST(PostEffectPassesTest, BlurReadsTransparentBlackBeyondTheEdges) {
    TestClock clock;
    constexpr int Size = 40;
    auto source = PictureOf(Size, Size, std::vector<Color32>(Size * Size, Color32(40, 200, 90, 255)));
    auto out = RenderTexture::Create(Size, Size);
    auto blur = BlurWithSigma(3, Size);
    FullScreenPass::Blit(*source, *out, blur.get());
    EXPECT_TRUE(DrawTest::Near(DrawTest::PixelAt(*out, 20, 20), Color32(40, 200, 90, 255), 1));
    EXPECT_NEAR(DrawTest::PixelAt(*out, 0, 20).a, 255 * 0.566, 4);
    EXPECT_NEAR(DrawTest::PixelAt(*out, 0, 0).a, 255 * 0.566 * 0.566, 4);
    EXPECT_TRUE(DrawTest::Near(DrawTest::PixelAt(*out, 0, 0), Color32(40, 200, 90, DrawTest::PixelAt(*out, 0, 0).a), 1));
}

TEST(PostEffectPassesTest, BlurStrengthScalesWithTheWidthAndBrokenValuesCopy) {
    TestClock clock;
    auto material = BuiltinMaterials::Load(BuiltinMaterials::BlurEffectPath);
    MaterialContext context(material.get(), nullptr, nullptr);
    EXPECT_FLOAT_EQ(GaussianBlurPass::SigmaFor(context, 750), 8.0f);
    EXPECT_FLOAT_EQ(GaussianBlurPass::SigmaFor(context, 375), 4.0f);
    EXPECT_FLOAT_EQ(GaussianBlurPass::SigmaFor(context, 16384), GaussianBlurPass::MaxSigma);
    material->SetFloat(GaussianBlurPass::SigmaProperty, NAN);
    EXPECT_EQ(GaussianBlurPass::SigmaFor(context, 750), 0);

    // Without strength the pass copies.
    auto source = PictureOf(2, 1, {{10, 20, 30, 40}, {50, 60, 70, 80}});
    auto out = RenderTexture::Create(2, 1);
    FullScreenPass::Blit(*source, *out, material.get());
    EXPECT_EQ(DrawTest::PixelAt(*out, 1, 0), Color32(50, 60, 70, 80));
}

// Source-over by the input's alpha: an opaque input replaces, a transparent one leaves the
// destination, a half one mixes colour and adds alpha as the GPU's SrcAlpha/OneMinusSrcAlpha does.
TEST(PostEffectPassesTest, OverlayBlendDrawsTheInputOverTheDestination) {
    TestClock clock;
    auto overlay = BuiltinMaterials::Load(BuiltinMaterials::OverlayBlendPath);
    auto input = PictureOf(3, 1, {{255, 0, 0, 255}, {255, 0, 0, 0}, {255, 0, 0, 128}});
    auto destination = RenderTexture::Create(3, 1);
    FullScreenPass::Blit(*PictureOf(3, 1, std::vector<Color32>(3, Color32(0, 0, 255, 255))), *destination);
    FullScreenPass::Blit(*input, *destination, overlay.get());
    EXPECT_EQ(DrawTest::PixelAt(*destination, 0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(DrawTest::PixelAt(*destination, 1, 0), Color32(0, 0, 255, 255));
    EXPECT_TRUE(DrawTest::Near(DrawTest::PixelAt(*destination, 2, 0), Color32(128, 0, 127, 255), 1));

    // Over transparent black the input's alpha is what is stored.
    auto empty = RenderTexture::Create(3, 1);
    FullScreenPass::Blit(*input, *empty, overlay.get());
    EXPECT_EQ(DrawTest::PixelAt(*empty, 2, 0).a, 128);
}

TEST(PostEffectPassesTest, ColorMatrixMapsStraightColourClampsAndKeepsAlpha) {
    TestClock clock;
    auto filter = Material::Create(Shader::Find(Shader::ColorMatrixName));
    auto source = PictureOf(3, 1, {{200, 100, 50, 255}, {200, 100, 50, 64}, {0, 0, 0, 0}});
    auto out = RenderTexture::Create(3, 1);

    // Unset: the identity.
    FullScreenPass::Blit(*source, *out, filter.get());
    EXPECT_EQ(DrawTest::PixelAt(*out, 1, 0), Color32(200, 100, 50, 64));

    struct Case {
        const char* what;
        float matrix[12];
        Color32 opaque;
    } cases[] = {
        {"swap red and blue", {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0}, {50, 100, 200, 255}},
        {"grey by luminance", {0.299f, 0.587f, 0.114f, 0, 0.299f, 0.587f, 0.114f, 0, 0.299f, 0.587f, 0.114f, 0},
         {124, 124, 124, 255}},
        {"offsets clamp", {1, 0, 0, 0.5f, 0, 1, 0, -0.5f, 0, 0, 2, 0}, {255, 0, 100, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                filter->SetFloat(ColorMatrixPass::PropertyName(row, column), c.matrix[row * 4 + column]);
        FullScreenPass::Blit(*source, *out, filter.get());
        EXPECT_TRUE(DrawTest::Near(DrawTest::PixelAt(*out, 0, 0), c.opaque, 1));
        // Straight colour: a translucent pixel maps as its opaque twin, its alpha kept.
        const Color32 translucent = DrawTest::PixelAt(*out, 1, 0);
        EXPECT_TRUE(DrawTest::Near(translucent, Color32(c.opaque.r, c.opaque.g, c.opaque.b, 64), 1));
    }
    EXPECT_EQ(DrawTest::PixelAt(*out, 2, 0).a, 0);
}

// The overlay and the filter in one sweep leave both textures as the two passes one after the
// other do: over a picture taller than one stretch of rows, with clear, translucent and opaque
// overlay pixels, for a filter that runs on the pixels and for one that draws through geometry.
TEST(PostEffectPassesTest, OverlayThenFilterInOneSweepMatchesTheTwoPasses) {
    TestClock clock;
    constexpr int Width = 300, Height = 480;
    std::vector<Color32> back(Width * Height), front(Width * Height);
    for (int i = 0; i < Width * Height; ++i) {
        back[i] = Color32(static_cast<std::uint8_t>(i % 251), static_cast<std::uint8_t>(i / 300 % 256), 90,
                          static_cast<std::uint8_t>(i % 3 == 0 ? 255 : 40 + i % 200));
        const std::uint8_t alphas[] = {0, 0, 255, 128, 1, 254};
        front[i] = Color32(30, static_cast<std::uint8_t>(i % 256), 200, alphas[i % 6]);
    }
    auto overlay = BuiltinMaterials::Load(BuiltinMaterials::OverlayBlendPath);
    auto matrix = Material::Create(Shader::Find(Shader::ColorMatrixName));
    matrix->SetFloat("_M00", 1.1f);
    matrix->SetFloat("_M03", 0.03f);
    matrix->SetFloat("_M21", 0.4f);
    matrix->SetFloat("_M22", 0.5f);
    struct Case {
        const char* what;
        std::shared_ptr<Material> filter;
    } cases[] = {{"colour matrix", matrix}, {"through geometry", BlurWithSigma(2, Width)}, {"no filter", nullptr}};
    auto frontPicture = PictureOf(Width, Height, front);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto underTwice = RenderTexture::Create(Width, Height), underOnce = RenderTexture::Create(Width, Height);
        auto outTwice = RenderTexture::Create(Width, Height), outOnce = RenderTexture::Create(Width, Height);
        FullScreenPass::Blit(*PictureOf(Width, Height, back), *underTwice);
        FullScreenPass::Blit(*PictureOf(Width, Height, back), *underOnce);
        FullScreenPass::Blit(*frontPicture, *underTwice, overlay.get());
        FullScreenPass::Blit(*underTwice, *outTwice, c.filter.get());
        FullScreenPass::BlitOverThen(*frontPicture, *underOnce, overlay.get(), *outOnce, c.filter.get());
        const auto twice = outTwice->pixelBuffer(), once = outOnce->pixelBuffer();
        const auto blendedTwice = underTwice->pixelBuffer(), blendedOnce = underOnce->pixelBuffer();
        int differ = 0;
        for (std::size_t i = 0; i < twice.size(); ++i)
            differ += !(twice[i] == once[i]) || !(blendedTwice[i] == blendedOnce[i]);
        EXPECT_EQ(differ, 0);
    }
}

// Every pixel of a picture of many colours, each met several times in different orders and at
// several alphas, maps as the matrix says on its own.
TEST(PostEffectPassesTest, ColorMatrixMapsEveryColourOfABusyPictureByItself) {
    TestClock clock;
    const float m[12] = {1.1f, 0.1f, 0, 0.03f, 0, 0.8f, 0.3f, 0, 0.2f, 0, 0.9f, -0.05f};
    auto filter = Material::Create(Shader::Find(Shader::ColorMatrixName));
    for (int i = 0; i < 12; ++i) filter->SetFloat(ColorMatrixPass::PropertyName(i / 4, i % 4), m[i]);
    constexpr int Width = 256, Height = 96;
    std::vector<Color32> pixels(Width * Height);
    std::uint32_t state = 12345;
    for (int i = 0; i < Width * Height; ++i) {
        // A few thousand colours drawn at random, so that each comes back after others.
        state = state * 1664525u + 1013904223u;
        const std::uint32_t pick = (state >> 8) % 3000;
        // The same colour at several alphas.
        const std::uint8_t alphas[] = {255, 0, 128, 64};
        pixels[i] = Color32(static_cast<std::uint8_t>(pick * 37), static_cast<std::uint8_t>(pick * 11 + 5),
                            static_cast<std::uint8_t>(pick / 12), alphas[(state >> 4) & 3]);
    }
    auto out = RenderTexture::Create(Width, Height);
    FullScreenPass::Blit(*PictureOf(Width, Height, pixels), *out, filter.get());
    const auto got = out->pixelBuffer();
    int wrong = 0;
    for (int i = 0; i < Width * Height; ++i) {
        const Color32 p = pixels[i];
        auto channel = [&](int row) {
            const float v = m[row * 4] * p.r / 255.0f + m[row * 4 + 1] * p.g / 255.0f + m[row * 4 + 2] * p.b / 255.0f +
                            m[row * 4 + 3];
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        wrong += !DrawTest::Near(got[i], Color32(channel(0), channel(1), channel(2), p.a), 1);
    }
    EXPECT_EQ(wrong, 0);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/render/BlendRoutine.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

namespace {

std::vector<Color32> Row(const Texture& texture, int y = 0) {
    auto pixels = texture.pixelBuffer();
    return {pixels.begin() + static_cast<std::ptrdiff_t>(y) * texture.width(),
            pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * texture.width()};
}

std::vector<Color32> AllPixels(const Texture& texture) {
    auto pixels = texture.pixelBuffer();
    return {pixels.begin(), pixels.end()};
}

std::string Describe(const std::vector<Color32>& row) {
    std::string out;
    for (Color32 c : row) out += DrawTest::Describe(c) + " ";
    return out;
}

// Opaque red beside transparent black, filtered and clamped.
std::shared_ptr<Texture2D> RedBesideClear() {
    auto texture = Texture2D::Create(2, 1);
    texture->SetPixels32(std::vector<Color32>{{255, 0, 0, 255}, {0, 0, 0, 0}});
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->Apply();
    return texture;
}

}  // namespace

// 2 x 1 texels stretched over 8 x 1 pixels: filtering premultiplied texels keeps the colour red
// while alpha falls, where filtering straight ones would darken it to (223, 0, 0, 223) and so on.
// A blit, the resize helper's recipe (a blit into a temporary target read back into a texture), a
// full-screen copy and a camera drawing the same quad with the blit-copy shader all give the
// same pixels; a camera drawing it with the sprite shader over transparent black holds what a GPU
// holds there, the colour weighted by its alpha.
TEST(PixelModelTest, StretchedTexelsKeepTheirColourOnEveryPath) {
    TestClock clock;
    auto texture = RedBesideClear();
    const std::vector<Color32> expected = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 223}, {255, 0, 0, 159},
                                           {255, 0, 0, 96},  {255, 0, 0, 32},  {0, 0, 0, 0},     {0, 0, 0, 0}};

    auto blitted = RenderTexture::Create(8, 1);
    Graphics::Blit(texture.get(), blitted.get());
    EXPECT_EQ(Row(*blitted), expected) << Describe(Row(*blitted));

    auto temporary = RenderTexture::GetTemporary(8, 1, 32);
    Graphics::Blit(texture.get(), temporary.get());
    RenderTexture::SetActive(temporary.get());
    auto resized = Texture2D::Create(8, 1, TextureFormat::ARGB32);
    resized->ReadPixels(Rect(0, 0, 8, 1), 0, 0);
    resized->Apply();
    RenderTexture::SetActive(nullptr);
    RenderTexture::ReleaseTemporary(temporary);
    EXPECT_EQ(Row(*resized), expected) << Describe(Row(*resized));

    auto copied = RenderTexture::Create(8, 1);
    FullScreenPass::Blit(*texture, *copied);
    EXPECT_EQ(Row(*copied), expected) << Describe(Row(*copied));

    // 8 x 1 world units over the camera's 8 x 1 pixels.
    auto target = RenderTexture::Create(8, 1);
    Camera* camera = DrawTest::MakeCamera("Camera", 0.5f, target);
    GameObject* go = GameObject::Create("Quad");
    go->transform()->SetLocalScale({4, 1, 1});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetSprite(DrawTest::SpriteOf(texture, 1));
    sprite->SetSharedMaterial(Material::Create(Shader::Find(Shader::BlitCopyName)));
    CameraRenderer::Render(*camera);
    EXPECT_EQ(Row(*target), expected) << Describe(Row(*target));

    sprite->SetSharedMaterial(nullptr);
    CameraRenderer::Render(*camera);
    const std::vector<Color32> over = {{255, 0, 0, 255}, {255, 0, 0, 255}, {223, 0, 0, 223}, {159, 0, 0, 159},
                                       {96, 0, 0, 96},   {32, 0, 0, 32},   {0, 0, 0, 0},     {0, 0, 0, 0}};
    EXPECT_EQ(Row(*target), over) << Describe(Row(*target));

    // Reading a texture bilinearly filters the same way.
    const Color between = texture->GetPixelBilinear(3.5f / 8, 0.5f);
    EXPECT_NEAR(between.r, 1.0f, 1e-5f);
    EXPECT_NEAR(between.a, 0.625f, 1e-5f);
    EXPECT_EQ(texture->GetPixelBilinear(7.5f / 8, 0.5f), Color(0, 0, 0, 0));
}

// A soft-edged dark disc drawn on a target cleared to transparent white, read back without alpha
// (as RGB24 and as a JPEG file): the edge pixels lie between the disc's colour and white, each
// what the GPU leaves, colour * a + white * (1 - a). Storing the disc's straight colour under a
// low alpha instead gave hard steps at the edge. The avatar material's state (alpha Zero /
// OneMinusSrcAlpha) leaves the same colours and keeps alpha at 0.
TEST(PixelModelTest, SoftDiscOnTransparentWhiteBlendsItsEdgesTowardsWhite) {
    constexpr int size = 32;
    const Color32 ink(20, 40, 60, 255);
    auto disc = Texture2D::Create(size, size);
    std::vector<Color32> texels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            const float edge = std::clamp((12.0f - std::sqrt(dx * dx + dy * dy)) / 4.0f, 0.0f, 1.0f);
            texels.emplace_back(ink.r, ink.g, ink.b, static_cast<std::uint8_t>(std::lround(edge * 255)));
        }
    disc->SetPixels32(texels);
    disc->SetFilterMode(FilterMode::Point);
    disc->Apply();
    auto whiteOver = [&](Color32 texel, int channel) {
        const int c = channel == 0 ? texel.r : channel == 1 ? texel.g : texel.b;
        return static_cast<int>(std::lround((c * texel.a + 255.0 * (255 - texel.a)) / 255.0));
    };

    auto avatarShader =
        Shader::Register("Test/AvatarState", nullptr,
                         ShaderBlend::Fixed(BlendState::Factors(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha,
                                                                BlendMode::Zero, BlendMode::OneMinusSrcAlpha)));
    for (bool avatar : {false, true}) {
        TestClock clock;
        auto target = RenderTexture::Create(size, size);
        Camera* camera = DrawTest::MakeCamera("Thumb", size / 2.0f, target);
        camera->SetBackgroundColor(Color(1, 1, 1, 0));
        auto* sprite = GameObject::Create("Disc")->AddComponent<SpriteRenderer>();
        sprite->SetSprite(DrawTest::SpriteOf(disc, 1));
        if (avatar) sprite->SetSharedMaterial(Material::Create(avatarShader));
        CameraRenderer::Render(*camera);

        RenderTexture::SetActive(target.get());
        auto opaque = Texture2D::Create(size, size, TextureFormat::RGB24);
        opaque->ReadPixels(Rect(0, 0, size, size), 0, 0);
        RenderTexture::SetActive(nullptr);
        auto decoded = Texture2D::Create(2, 2);
        ASSERT_TRUE(decoded->LoadImage(opaque->EncodeToJPG(95)));

        int softEdges = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Color32 texel = texels[static_cast<std::size_t>(y) * size + x];
                const Color32 want(static_cast<std::uint8_t>(whiteOver(texel, 0)),
                                   static_cast<std::uint8_t>(whiteOver(texel, 1)),
                                   static_cast<std::uint8_t>(whiteOver(texel, 2)), 255);
                EXPECT_PIXEL(*opaque, x, y, want, 0) << "avatar " << avatar;
                EXPECT_PIXEL(*decoded, x, y, want, 12) << "jpeg, avatar " << avatar;
                EXPECT_EQ(DrawTest::PixelAt(*target, x, y).a, avatar ? 0 : texel.a);
                softEdges += texel.a > 30 && texel.a < 225;
            }
        EXPECT_GT(softEdges, 40);
    }
}

namespace {

struct QuadCase {
    std::shared_ptr<Texture2D> texture;  // null: untextured
    Rect pixels;
    Rect uv;
    Color color;
    BlendState blend;
    bool rgbTarget = false;
    bool pointSampling = false;
    // A hard clip rectangle (RectMask2D without softness), when set.
    bool clipped = false;
    Rect clip;
};

std::vector<Color32> RandomPixels(std::mt19937& random, std::size_t count) {
    std::uniform_int_distribution<int> level(0, 255), kind(0, 3);
    std::vector<Color32> pixels;
    for (std::size_t i = 0; i < count; ++i) {
        const int k = kind(random);
        const int a = k == 0 ? 0 : k == 1 ? 255 : level(random);
        pixels.emplace_back(level(random), level(random), level(random), a);
    }
    return pixels;
}

QuadCase RandomQuad(std::mt19937& random) {
    std::uniform_int_distribution<int> side(1, 9), choice(0, 5), sixteenth(-40, 400);
    std::uniform_real_distribution<float> scale(0.2f, 3.0f), shift(-1.5f, 1.5f), unit(0, 1);
    QuadCase c;
    if (choice(random) != 0) {
        c.texture = Texture2D::Create(side(random), side(random));
        c.texture->SetPixels32(
            RandomPixels(random, static_cast<std::size_t>(c.texture->width() * c.texture->height())));
        c.texture->SetFilterMode(choice(random) < 2 ? FilterMode::Point : FilterMode::Bilinear);
        c.texture->SetWrapMode(static_cast<TextureWrapMode>(choice(random) % 3));
        c.texture->Apply();
    }
    // Corners on sixteenths of a pixel or anywhere, rectangles from thin to wider than the target.
    auto coordinate = [&] { return choice(random) < 3 ? sixteenth(random) / 16.0f : unit(random) * 26 - 1; };
    const float x = coordinate(), y = coordinate();
    c.pixels = Rect(x, y, std::max(0.1f, coordinate() - x + 4), std::max(0.1f, coordinate() - y + 4));
    const float uw = choice(random) == 0 ? 1.0f : scale(random) * (choice(random) == 0 ? -1.0f : 1.0f);
    c.uv = Rect(choice(random) < 3 ? 0.0f : shift(random), choice(random) < 3 ? 0.0f : shift(random), uw,
                choice(random) == 0 ? 1.0f : scale(random));
    switch (choice(random)) {
        case 0: c.color = Color(unit(random), unit(random), unit(random), unit(random)); break;
        case 1: c.color = Color(1, 1, 1, unit(random)); break;
        default: c.color = Color::white(); break;
    }
    const BlendState states[] = {
        BlendState::Alpha(),
        BlendState::Alpha(),
        BlendState::Off(),
        BlendState::Factors(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Zero,
                            BlendMode::OneMinusSrcAlpha),
        BlendState::Factors(BlendMode::One, BlendMode::One, BlendMode::One, BlendMode::One),
        BlendState::Factors(BlendMode::DstColor, BlendMode::Zero, BlendMode::One, BlendMode::OneMinusSrcAlpha)};
    c.blend = states[choice(random)];
    c.rgbTarget = choice(random) == 0;
    c.pointSampling = choice(random) == 0;
    c.clipped = choice(random) < 2;
    const float cx = coordinate(), cy = coordinate();
    c.clip = Rect(cx, cy, unit(random) * 20, unit(random) * 20);
    return c;
}

// Draws the case into a copy of `background`: as one quad, or as its two triangles.
std::vector<Color32> DrawCase(const QuadCase& c, const std::vector<Color32>& background, bool asTriangles) {
    auto target = RenderTexture::Create(24, 24);
    std::vector<Color32> start = background;
    if (c.rgbTarget)
        for (Color32& p : start) p.a = 255;
    std::copy(start.begin(), start.end(), target->pixelBuffer().begin());
    Rasterizer rasterizer(RenderTarget::Of(*target, c.rgbTarget));
    RasterState state;
    state.texture = c.texture.get();
    state.blend = c.blend;
    state.pointSampling = c.pointSampling;
    state.hasClipRect = c.clipped;
    state.clipRect = c.clip;
    if (!asTriangles) {
        rasterizer.DrawRect(c.pixels, state, c.color, c.uv);
    } else {
        RasterVertex corners[4];
        const Rect& p = c.pixels;
        const Rect& uv = c.uv;
        const Vector2 positions[4] = {
            {p.xMin(), p.yMin()}, {p.xMin(), p.yMax()}, {p.xMax(), p.yMax()}, {p.xMax(), p.yMin()}};
        const Vector2 uvs[4] = {
            {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
        for (int i = 0; i < 4; ++i) corners[i] = {positions[i], uvs[i], c.color, positions[i], {}};
        rasterizer.DrawTriangle(corners[0], corners[1], corners[2], state);
        rasterizer.DrawTriangle(corners[2], corners[3], corners[0], state);
    }
    return AllPixels(*target);
}

int LargestDifference(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace

// The axis-aligned path (filled, copied texel on pixel, or filtered in separable steps) against the
// two triangles the span path draws, over random textures, mappings, colours, states, clip
// rectangles and targets. Untextured quads match exactly. Textured ones match but for the odd
// pixel where the span path rounds its second triangle's texture coordinates apart from the first
// (it plans each triangle alone): there a filter weight may be a step off across and a step off
// up, each moving the premultiplied fragment by at most a level. Composed over, the pixel moves as
// much; other states take the fragment's straight colour, where the level may grow by up to
// 255 / alpha: those pixels count, but are not bounded one by one.
TEST(PixelModelTest, AxisAlignedQuadsMatchTheirTwoTriangles) {
    TestClock clock;
    std::mt19937 random(2024);
    int pixels = 0, different = 0;
    for (int round = 0; round < 400; ++round) {
        const QuadCase c = RandomQuad(random);
        const std::vector<Color32> background = RandomPixels(random, 24 * 24);
        const std::vector<Color32> quad = DrawCase(c, background, false), triangles = DrawCase(c, background, true);
        for (std::size_t i = 0; i < quad.size(); ++i) {
            // Compared premultiplied: a level apart there is several apart once a replacing state
            // stores a translucent fragment straight.
            const int difference =
                LargestDifference(Engine::Pixels::Premultiply(quad[i]), Engine::Pixels::Premultiply(triangles[i]));
            // Over, the stored pixel moves with the premultiplied fragment; other states weigh its
            // straight colour (the premultiplied one over its alpha), where a level grows.
            const bool bounded = !c.texture || BlendRoutine(c.blend, !c.rgbTarget).composesOver();
            if (bounded) {
                ASSERT_LE(difference, c.texture ? 2 : 0)
                    << "round " << round << " pixel " << i % 24 << ", " << i / 24 << ": " << DrawTest::Describe(quad[i])
                    << " against " << DrawTest::Describe(triangles[i]);
            }
            different += difference != 0;
        }
        pixels += static_cast<int>(quad.size());
    }
    EXPECT_LT(different, pixels / 2000) << different << " of " << pixels;
}

// A sliced image's nine quads in one mesh, as the UI hands them over: drawn together (each quad
// the axis-aligned way) and triangle by triangle.
TEST(PixelModelTest, NineSlicedMeshMatchesItsTriangles) {
    TestClock clock;
    std::mt19937 random(9);
    auto panel = Texture2D::Create(12, 12);
    panel->SetPixels32(RandomPixels(random, 144));
    panel->SetWrapMode(TextureWrapMode::Clamp);
    panel->Apply();
    const float xs[4] = {1.5f, 5.5f, 19.25f, 23.0f}, ys[4] = {0.75f, 4.75f, 16.5f, 20.5f};
    const float us[4] = {0, 4 / 12.0f, 8 / 12.0f, 1}, vs[4] = {0, 4 / 12.0f, 8 / 12.0f, 1};
    std::vector<RasterVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const auto first = static_cast<std::uint32_t>(vertices.size());
            const Color tint(1, 0.9f, 0.8f, 0.75f);
            vertices.push_back({{xs[i], ys[j]}, {us[i], vs[j]}, tint, {xs[i], ys[j]}, {}});
            vertices.push_back({{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}, tint, {xs[i], ys[j + 1]}, {}});
            vertices.push_back({{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}, tint, {xs[i + 1], ys[j + 1]}, {}});
            vertices.push_back({{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}, tint, {xs[i + 1], ys[j]}, {}});
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
        }
    const std::vector<Color32> background = RandomPixels(random, 24 * 24);
    auto draw = [&](bool asTriangles) {
        auto target = RenderTexture::Create(24, 24);
        std::copy(background.begin(), background.end(), target->pixelBuffer().begin());
        Rasterizer rasterizer(RenderTarget::Of(*target));
        RasterState state;
        state.texture = panel.get();
        if (!asTriangles)
            rasterizer.DrawTriangles(vertices, indices, state);
        else
            for (std::size_t i = 0; i < indices.size(); i += 3)
                rasterizer.DrawTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                                        state);
        return AllPixels(*target);
    };
    const std::vector<Color32> sliced = draw(false), triangles = draw(true);
    for (std::size_t i = 0; i < sliced.size(); ++i)
        EXPECT_LE(LargestDifference(sliced[i], triangles[i]), 1) << "pixel " << i % 24 << ", " << i / 24;
    EXPECT_NE(sliced, background);
}

// The same scaled quad drawn many times by one rasterizer (a list of cells) reuses the rows it
// filtered; the pixels are those of drawing each alone, and a texture changed between draws is
// read anew.
TEST(PixelModelTest, RepeatedScaledQuadsDrawAsIfAlone) {
    TestClock clock;
    std::mt19937 random(5);
    auto icon = Texture2D::Create(7, 5);
    icon->SetPixels32(RandomPixels(random, 35));
    icon->Apply();
    const std::vector<Color32> background = RandomPixels(random, 40 * 40);
    auto fresh = [&] {
        auto target = RenderTexture::Create(40, 40);
        std::copy(background.begin(), background.end(), target->pixelBuffer().begin());
        return target;
    };
    RasterState state;
    state.texture = icon.get();
    auto together = fresh(), alone = fresh();
    Rasterizer shared(RenderTarget::Of(*together));
    for (int i = 0; i < 6; ++i) {
        const Rect where(1.25f + 6 * i, 3.5f + 5 * i, 11, 9);
        if (i == 4) {
            // New texels, same size and mapping.
            icon->SetPixels32(RandomPixels(random, 35));
            icon->Apply();
        }
        shared.DrawRect(where, state, Color(1, 1, 1, 0.8f));
        Rasterizer(RenderTarget::Of(*alone)).DrawRect(where, state, Color(1, 1, 1, 0.8f));
    }
    EXPECT_EQ(AllPixels(*together), AllPixels(*alone));
}

// A camera's clear waits: a draw that covers the whole target opaquely makes it unnecessary, any
// other draw sees the clear colour under it, and reading the pixels fills them.
TEST(PixelModelTest, ClearsWaitForTheFirstDraw) {
    TestClock clock;
    auto target = RenderTexture::Create(6, 4);
    const Color32 clear(10, 20, 30, 40);
    {
        Rasterizer rasterizer(RenderTarget::Of(*target));
        rasterizer.Clear(clear);
        EXPECT_TRUE(target->hasDeferredClear());
        rasterizer.DrawRect(Rect(0, 0, 6, 4), RasterState(), Color(0.2f, 0.4f, 0.6f, 1));
        EXPECT_FALSE(target->hasDeferredClear());
        EXPECT_PIXEL(*target, 5, 3, Color32(51, 102, 153, 255), 0);
    }
    {
        Rasterizer rasterizer(RenderTarget::Of(*target));
        rasterizer.Clear(clear);
        // Translucent over all of it: blended over the clear colour.
        rasterizer.DrawRect(Rect(0, 0, 6, 4), RasterState(), Color(1, 1, 1, 0.5f));
        EXPECT_PIXEL(*target, 0, 0, Color32(133, 138, 143, 148), 0);
    }
    {
        Rasterizer rasterizer(RenderTarget::Of(*target));
        rasterizer.Clear(clear);
        rasterizer.DrawRect(Rect(0, 0, 3, 4), RasterState(), Color::red());
        EXPECT_PIXEL(*target, 2, 0, Color32(255, 0, 0, 255), 0);
        EXPECT_PIXEL(*target, 3, 0, clear, 0);
    }
    Rasterizer(RenderTarget::Of(*target)).Clear(clear);
    EXPECT_EQ(AllPixels(*target), std::vector<Color32>(24, clear));
}

// The colour scaling of the brightness pass rounds every channel value at every factor to
// nearest (a half up), and keeps alpha; in place too, and over the tails of odd-length rows.
TEST(PixelModelTest, ScaleColourRoundsEveryChannelAtEveryFactor) {
    // 8-pixel blocks, one block of 4 and a tail of 3: each channel takes every value.
    constexpr int n = 263;
    std::vector<std::uint32_t> in(n), out(n), expected(n);
    for (int k = 0; k < n; ++k) {
        const std::uint32_t r = k & 255, g = 255 - (k & 255), b = (k * 7) & 255, a = (k * 13) & 255;
        in[static_cast<std::size_t>(k)] = r | g << 8 | b << 16 | a << 24;
    }
    using Kernel = void (*)(Engine::Pixels::PixelWord*, const Engine::Pixels::PixelWord*, int, std::uint32_t);
    for (Kernel kernel : {static_cast<Kernel>(PixelKernels::Portable::ScaleColour),
                          static_cast<Kernel>(PixelKernels::Active::ScaleColour)}) {
        for (std::uint32_t factor = 0; factor < 65536; ++factor) {
            for (int k = 0; k < n; ++k) {
                const std::uint32_t c = in[static_cast<std::size_t>(k)];
                std::uint32_t e = c & 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8)
                    e |= (((c >> shift & 0xFF) * factor + 32768) >> 16) << shift;
                expected[static_cast<std::size_t>(k)] = e;
            }
            kernel(out.data(), in.data(), n, factor);
            ASSERT_EQ(out, expected) << "factor " << factor;
            if (factor % 4099 == 0) {
                auto inPlace = in;
                kernel(inPlace.data(), inPlace.data(), n, factor);
                ASSERT_EQ(inPlace, expected) << "in place, factor " << factor;
            }
        }
    }
}

// The vector kernels give the same bytes as the portable ones they stand in for.
TEST(PixelModelTest, VectorKernelsMatchThePortableOnes) {
    std::mt19937 random(77);
    std::uniform_int_distribution<int> level(0, 255), weight(0, 256), count(0, 37);
    auto premultiplied = [&](std::vector<Color32> pixels) {
        for (Color32& c : pixels) c = Engine::Pixels::Premultiply(c);
        return pixels;
    };
    auto words = [](std::vector<Color32>& pixels) {
        return reinterpret_cast<Engine::Pixels::PixelWord*>(pixels.data());
    };
    for (int round = 0; round < 200; ++round) {
        const int n = count(random);
        const std::vector<Color32> stored = RandomPixels(random, static_cast<std::size_t>(n));
        const std::vector<Color32> straight = RandomPixels(random, static_cast<std::size_t>(n));
        const std::vector<Color32> fragments = premultiplied(straight);
        const std::uint32_t alphaMask = round % 2 ? 0xFF000000u : 0, setMask = round % 3 ? 0 : 0xFF000000u;
        const auto constant = Engine::Pixels::Pack(straight.empty() ? Color32(1, 2, 3, 4) : straight[0]);
        const std::uint32_t w = static_cast<std::uint32_t>(weight(random));
        const std::uint32_t factors = static_cast<std::uint32_t>(level(random)) * 0x01010101u;
        std::vector<PixelKernels::Tap> taps(static_cast<std::size_t>(n));
        std::vector<std::int32_t> indices(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i < n; ++i) {
            taps[static_cast<std::size_t>(i)].left = std::uniform_int_distribution<int>(0, std::max(0, n - 1))(random);
            taps[static_cast<std::size_t>(i)].right = std::uniform_int_distribution<int>(0, std::max(0, n - 1))(random);
            taps[static_cast<std::size_t>(i)].SetWeight(static_cast<std::uint32_t>(level(random)));
            indices[static_cast<std::size_t>(i)] = taps[static_cast<std::size_t>(i)].left;
        }
        auto neighbourTaps = taps;
        for (auto& tap : neighbourTaps) tap.left = std::max(0, std::min(tap.left, n - 2));

        struct Kernel {
            const char* name;
            std::function<void(std::vector<Color32>&, bool portable)> run;
        };
        const std::vector<Kernel> kernels = {
            {"OverPremultiplied",
             [&](auto& out, bool p) {
                 auto in = fragments;
                 (p ? PixelKernels::Portable::OverPremultiplied : PixelKernels::Active::OverPremultiplied)(
                     words(out), words(in), n, alphaMask, setMask);
             }},
            {"OverStraight",
             [&](auto& out, bool p) {
                 auto in = straight;
                 (p ? PixelKernels::Portable::OverStraight : PixelKernels::Active::OverStraight)(words(out), words(in),
                                                                                                 n, alphaMask, setMask);
             }},
            {"OverConstant",
             [&](auto& out, bool p) {
                 (p ? PixelKernels::Portable::OverConstant : PixelKernels::Active::OverConstant)(words(out), constant,
                                                                                                 n, alphaMask, setMask);
             }},
            {"Scale",
             [&](auto& out, bool p) {
                 (p ? PixelKernels::Portable::Scale : PixelKernels::Active::Scale)(words(out), n, factors);
             }},
            {"ScaleColour",
             [&](auto& out, bool p) {
                 auto in = straight;
                 (p ? PixelKernels::Portable::ScaleColour : PixelKernels::Active::ScaleColour)(words(out), words(in), n,
                                                                                               w * 255);
             }},
            {"Lerp",
             [&](auto& out, bool p) {
                 auto a = fragments, b = premultiplied(stored);
                 (p ? PixelKernels::Portable::Lerp : PixelKernels::Active::Lerp)(words(out), words(a), words(b), n, w);
             }},
            {"FilterAcross",
             [&](auto& out, bool p) {
                 auto row = fragments;
                 (p ? PixelKernels::Portable::FilterAcross : PixelKernels::Active::FilterAcross)(words(out), words(row),
                                                                                                 taps.data(), n);
             }},
            {"FilterNeighbours",
             [&](auto& out, bool p) {
                 if (n < 2) return;
                 auto row = fragments;
                 (p ? PixelKernels::Portable::FilterNeighbours : PixelKernels::Active::FilterNeighbours)(
                     words(out), words(row), neighbourTaps.data(), n);
             }},
            {"Expand and FilterPairs",
             [&](auto& out, bool p) {
                 if (n < 2) return;
                 auto row = fragments;
                 std::vector<std::uint16_t> expanded(static_cast<std::size_t>(n) * 4 + 8);
                 std::vector<std::int32_t> order(static_cast<std::size_t>(n));
                 for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k < n / 2 ? k : n - 1 - k;
                 (p ? PixelKernels::Portable::Expand : PixelKernels::Active::Expand)(expanded.data(), words(row),
                                                                                     order.data(), n);
                 (p ? PixelKernels::Portable::FilterPairs : PixelKernels::Active::FilterPairs)(
                     words(out), expanded.data(), neighbourTaps.data(), n);
             }},
            {"Gather",
             [&](auto& out, bool p) {
                 auto row = fragments;
                 (p ? PixelKernels::Portable::Gather : PixelKernels::Active::Gather)(words(out), words(row),
                                                                                     indices.data(), n);
             }},
        };
        for (const Kernel& kernel : kernels) {
            std::vector<Color32> portable = stored, active = stored;
            kernel.run(portable, true);
            kernel.run(active, false);
            ASSERT_EQ(portable, active) << kernel.name << ", round " << round << ", " << n << " pixels";
        }
    }
}

// The blend routine's fast paths against its general routine, on premultiplied and straight
// fragments: the same bytes.
TEST(PixelModelTest, FastBlendRoutinesMatchTheGeneralOne) {
    std::mt19937 random(31);
    const BlendState states[] = {BlendState::Alpha(), BlendState::Off(),
                                 BlendState::Factors(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Zero,
                                                     BlendMode::OneMinusSrcAlpha),
                                 BlendState::Factors(BlendMode::One, BlendMode::Zero, BlendMode::One, BlendMode::Zero)};
    for (const BlendState& state : states)
        for (bool hasAlpha : {true, false})
            for (AlphaForm form : {AlphaForm::Straight, AlphaForm::Premultiplied}) {
                std::vector<Color32> stored = RandomPixels(random, 257), fragments = RandomPixels(random, 257);
                if (form == AlphaForm::Premultiplied)
                    for (Color32& c : fragments) c = Engine::Pixels::Premultiply(c);
                if (!hasAlpha)
                    for (Color32& c : stored) c.a = 255;
                const BlendRoutine routine(state, hasAlpha);
                ASSERT_TRUE(routine.composesOver() || routine.replaces());
                std::vector<Color32> fast = stored, general = stored;
                const auto* words = reinterpret_cast<const Engine::Pixels::PixelWord*>(fragments.data());
                routine.Blend(fast.data(), words, form, nullptr, 257);
                BlendRoutine::BlendGeneral(state, hasAlpha, general.data(), words, form, nullptr, 257);
                for (std::size_t i = 0; i < fast.size(); ++i)
                    ASSERT_EQ(fast[i], general[i])
                        << "pixel " << i << " form " << static_cast<int>(form) << " alpha " << hasAlpha << ": "
                        << DrawTest::Describe(fragments[i]) << " over " << DrawTest::Describe(stored[i]);
            }
}

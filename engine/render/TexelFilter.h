#pragma once

// The one texture filter every drawing path samples through (the rasterizer, Graphics::Blit,
// FullScreenPass::Blit and the full-screen passes): point or bilinear, with the texture's wrap
// mode, over premultiplied texels, so a transparent texel adds nothing and never darkens its
// neighbours. A point sample that lands on one texel is that texel exactly. Main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Texture.h"

namespace Engine::Texels {

std::int64_t WrapIndex(std::int64_t index, std::int64_t size, TextureWrapMode mode);

// What a draw reads of one texture.
struct Source {
    // The texture's own (straight) pixels.
    const Color32* straight = nullptr;
    // The same premultiplied (the texture's own pixels when every texel is opaque); null when not
    // asked for.
    const Color32* premultiplied = nullptr;
    int width = 1;
    int height = 1;
    // Every texel has alpha 255.
    bool opaque = false;
    // Every texel is opaque white: drawing it is drawing the vertex colour alone.
    bool white = false;
};

// The texture's texels, premultiplied once (when `needPremultiplied`) and kept until its pixels
// change. False for a destroyed texture. A texture no shared_ptr owns is not cached: its copy goes
// into `scratch`.
bool Acquire(const Texture& texture, Source& source, bool needPremultiplied, std::vector<Color32>& scratch);
// Forgets copies of textures that are gone or were not drawn for a while.
void TrimCache();
std::size_t cacheSize();

// A coordinate in texels as 16.16 fixed point; far repeats stay in 64 bits.
inline std::int64_t ToFixed(double texels) {
    constexpr double limit = 1099511627776.0;  // 2^40
    const double v = texels * 65536.0;
    return std::isfinite(v) ? Pixels::RoundToInt64(std::clamp(v, -limit, limit)) : 0;
}

// Texture coordinates along a span in 16.16 fixed-point texels; a bilinear walk is half a texel
// back, so that its integer part is the first of the two texels it mixes and bits 8..15 the weight
// of the second.
struct Walk {
    const Color32* texels = nullptr;
    std::int64_t width = 1;
    std::int64_t height = 1;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    std::int64_t U = 0, V = 0, dU = 0, dV = 0;

    void Step() {
        U += dU;
        V += dV;
    }
};

// u, v normalised at the span's first pixel centre, dudx and dvdx per pixel.
inline Walk MakeWalk(const Color32* texels, int width, int height, TextureWrapMode wrap, bool bilinear, double u,
                     double v, double dudx, double dvdx) {
    const double offset = bilinear ? 0.5 : 0.0;
    Walk walk;
    walk.texels = texels;
    walk.width = width;
    walk.height = height;
    walk.wrap = wrap;
    walk.U = ToFixed(u * width - offset);
    walk.V = ToFixed(v * height - offset);
    walk.dU = ToFixed(dudx * width);
    walk.dV = ToFixed(dvdx * height);
    return walk;
}

// A bilinear walk that lands on texel corners along its whole length (a texture drawn texel on
// pixel) reads exactly one texel per sample.
inline bool LandsOnTexels(const Walk& w) {
    return (w.dU & 0xFFFF) == 0 && (w.dV & 0xFFFF) == 0 && (w.U & 0xFF00) == 0 && (w.V & 0xFF00) == 0;
}

[[gnu::always_inline]] inline std::uint32_t SamplePoint(const Walk& w) {
    std::int64_t tx = w.U >> 16, ty = w.V >> 16;
    if (tx < 0 || tx >= w.width) tx = WrapIndex(tx, w.width, w.wrap);
    if (ty < 0 || ty >= w.height) ty = WrapIndex(ty, w.height, w.wrap);
    return Pixels::Pack(w.texels[ty * w.width + tx]);
}

typedef std::uint16_t U16x8 __attribute__((vector_size(16)));
typedef std::uint16_t U16x4 __attribute__((vector_size(8)));
typedef std::uint8_t U8x8 __attribute__((vector_size(8)));
typedef std::uint8_t U8x4 __attribute__((vector_size(4)));
typedef std::uint32_t U32x2 __attribute__((vector_size(8)));

// Two texels, 16 bits a channel, built in vector registers.
[[gnu::always_inline]] inline U16x8 Widen(std::uint32_t a, std::uint32_t b) {
    const U32x2 packed = {a, b};
    return __builtin_convertvector(reinterpret_cast<U8x8>(packed), U16x8);
}

// Two neighbouring texels, 16 bits a channel, in one load.
[[gnu::always_inline]] inline U16x8 LoadPair(const Color32* p) {
    U8x8 bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return __builtin_convertvector(bytes, U16x8);
}

// Per weight w (0..255): 256 - w in the low four lanes, w in the high four.
struct WeightTable {
    alignas(16) std::uint16_t lanes[256][8];
};
constexpr WeightTable MakeWeights() {
    WeightTable t{};
    for (int w = 0; w < 256; ++w)
        for (int i = 0; i < 8; ++i) t.lanes[w][i] = static_cast<std::uint16_t>(i < 4 ? 256 - w : w);
    return t;
}
inline constexpr WeightTable Weights = MakeWeights();

[[gnu::always_inline]] inline U16x8 WeightsOf(std::uint32_t w) {
    U16x8 lanes;
    std::memcpy(&lanes, Weights.lanes[w], sizeof lanes);
    return lanes;
}

[[gnu::always_inline]] inline std::uint32_t Narrow(U16x4 total) {
    const U8x4 bytes = __builtin_convertvector(total, U8x4);
    std::uint32_t out;
    std::memcpy(&out, &bytes, sizeof out);
    return out;
}

// The filter: across (the texels at x and x + 1 weighted 256 - wx and wx, rounded to 8 bits), then
// up the same way. The same weights on every channel keep premultiplied channels at or below alpha.
[[gnu::always_inline]] inline std::uint32_t Bilerp(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01,
                                                   std::uint32_t t11, std::uint32_t wx, std::uint32_t wy) {
    const U16x8 across = WeightsOf(wx);
    const U16x8 bottom = Widen(t00, t10) * across, top = Widen(t01, t11) * across;
    // [bottom | top] after the horizontal step.
    const U16x8 rows = (__builtin_shufflevector(bottom, top, 0, 1, 2, 3, 8, 9, 10, 11) +
                        __builtin_shufflevector(bottom, top, 4, 5, 6, 7, 12, 13, 14, 15) + 128) >>
                       8;
    const U16x8 up = rows * WeightsOf(wy);
    return Narrow((__builtin_shufflevector(up, up, 0, 1, 2, 3) + __builtin_shufflevector(up, up, 4, 5, 6, 7) + 128) >>
                  8);
}

// Bilerp of the texels at p, p + 1, p + stride and p + stride + 1, loaded in pairs.
[[gnu::always_inline]] inline std::uint32_t BilerpAt(const Color32* p, std::int64_t stride, std::uint32_t wx,
                                                     std::uint32_t wy) {
    const U16x8 across = WeightsOf(wx);
    const U16x8 bottom = LoadPair(p) * across, top = LoadPair(p + stride) * across;
    const U16x8 rows = (__builtin_shufflevector(bottom, top, 0, 1, 2, 3, 8, 9, 10, 11) +
                        __builtin_shufflevector(bottom, top, 4, 5, 6, 7, 12, 13, 14, 15) + 128) >>
                       8;
    const U16x8 up = rows * WeightsOf(wy);
    return Narrow((__builtin_shufflevector(up, up, 0, 1, 2, 3) + __builtin_shufflevector(up, up, 4, 5, 6, 7) + 128) >>
                  8);
}

// A bilinear sample of premultiplied texels anywhere, wrapping at the edges.
[[gnu::always_inline]] inline std::uint32_t SampleBilinear(const Walk& w) {
    const std::int64_t tx = w.U >> 16, ty = w.V >> 16;
    const auto wx = static_cast<std::uint32_t>((w.U >> 8) & 255);
    const auto wy = static_cast<std::uint32_t>((w.V >> 8) & 255);
    if (tx >= 0 && tx < w.width - 1 && ty >= 0 && ty < w.height - 1)
        return BilerpAt(w.texels + ty * w.width + tx, w.width, wx, wy);
    const std::int64_t xa = WrapIndex(tx, w.width, w.wrap), xb = WrapIndex(tx + 1, w.width, w.wrap);
    const std::int64_t ya = WrapIndex(ty, w.height, w.wrap), yb = WrapIndex(ty + 1, w.height, w.wrap);
    return Bilerp(Pixels::Pack(w.texels[ya * w.width + xa]), Pixels::Pack(w.texels[ya * w.width + xb]),
                  Pixels::Pack(w.texels[yb * w.width + xa]), Pixels::Pack(w.texels[yb * w.width + xb]), wx, wy);
}

}  // namespace Engine::Texels

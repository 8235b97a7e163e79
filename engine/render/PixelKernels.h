#pragma once

// Row kernels the renderer spends its time in: blending a row of fragments over a target row,
// filling, tinting and the two steps of separable bilinear filtering. Colours are packed
// (Pixels::Pack), 8 bits a channel; every result is exact integer arithmetic, so the vector and
// the portable versions give the same bytes. The vector ones (SSE2, which every x86-64 has) are
// chosen at compile time where the target has them; the portable ones are always built.

#include <cstdint>

#include "engine/render/PixelMath.h"

namespace Engine::PixelKernels {

// One output pixel of the horizontal filter step: texels `left` and `right` of a row, weighted
// (256 - w) and w, as 16-bit lanes ready for the vector code (four of each).
struct Tap {
    std::int32_t left = 0;
    std::int32_t right = 0;
    alignas(16) std::uint16_t weights[8] = {256, 256, 256, 256, 0, 0, 0, 0};

    void SetWeight(std::uint32_t w);
    std::uint32_t weight() const { return weights[4]; }
};

// The r/b and g/a lanes of a packed colour, 16 bits each: two channels through one multiply.
constexpr std::uint32_t LaneMask = 0x00FF00FFu;

// round(lane * f / 255) in both lanes, lane * f at most 255 * 255.
[[gnu::always_inline]] inline std::uint32_t MulDiv255Lanes(std::uint32_t lanes, std::uint32_t f) {
    const std::uint32_t t = lanes * f + 0x00800080u;
    return ((t + ((t >> 8) & LaneMask)) >> 8) & LaneMask;
}

// Adds two pairs of lanes holding at most 255 each, each sum capped at 255.
[[gnu::always_inline]] inline std::uint32_t AddLanesSaturated(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t sum = a + b;
    const std::uint32_t over = (sum >> 8) & 0x00010001u;
    return (sum | (over * 0xFFu)) & LaneMask;
}

// One pixel of OverPremultiplied (below).
[[gnu::always_inline]] inline std::uint32_t OverPremultipliedPixel(std::uint32_t dst, std::uint32_t src,
                                                                   std::uint32_t alphaMask, std::uint32_t setMask) {
    const std::uint32_t add = src & (0x00FFFFFFu | alphaMask);
    // An opaque fragment replaces the pixel.
    if (src >= 0xFF000000u) return add | setMask;
    const std::uint32_t inverse = 255 - (src >> 24);
    const std::uint32_t rb = AddLanesSaturated(MulDiv255Lanes(dst & LaneMask, inverse), add & LaneMask);
    const std::uint32_t ga = AddLanesSaturated(MulDiv255Lanes((dst >> 8) & LaneMask, inverse), (add >> 8) & LaneMask);
    return (rb | ga << 8) | setMask;
}

// One pixel of OverStraight (below): the fragment's alpha lane carries 255 (or 0) so that the same
// multiply by alpha gives alpha * 255 for the stored alpha.
[[gnu::always_inline]] inline std::uint32_t OverStraightPixel(std::uint32_t dst, std::uint32_t src,
                                                              std::uint32_t alphaMask, std::uint32_t setMask) {
    const std::uint32_t a = src >> 24, inverse = 255 - a;
    const std::uint32_t s = (src & 0x00FFFFFFu) | alphaMask;
    if (a == 255) return s | setMask;
    auto lanes = [a, inverse](std::uint32_t sl, std::uint32_t dl) {
        const std::uint32_t t = sl * a + dl * inverse + 0x00800080u;
        return ((t + ((t >> 8) & LaneMask)) >> 8) & LaneMask;
    };
    return (lanes(s & LaneMask, dst & LaneMask) | lanes((s >> 8) & LaneMask, (dst >> 8) & LaneMask) << 8) | setMask;
}

// Over* take `alphaMask` 0xFF000000 when the fragment's alpha counts towards the stored alpha
// (alpha factor One) and 0 when it does not (Zero), and OR `setMask` into every result (0xFF000000
// on a target without alpha).
namespace Portable {
// dst = src + round(dst * (255 - src.a) / 255) per channel, src premultiplied.
void OverPremultiplied(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                       std::uint32_t setMask);
// dst = round((src * src.a + dst * (255 - src.a)) / 255) per channel, src straight.
void OverStraight(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask);
// OverStraight with one fragment for the whole run.
void OverConstant(Pixels::PixelWord* dst, std::uint32_t straight, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask);
void Fill(Pixels::PixelWord* dst, std::uint32_t value, int n);
// Each channel times its factor / 255, rounded; the factors packed as a colour.
void Scale(Pixels::PixelWord* colors, int n, std::uint32_t factors);
// out = in with the colour channels times factor / 65536 (factor at most 65535), rounded, alpha
// kept; `out` may be `in`.
void ScaleColour(Pixels::PixelWord* out, const Pixels::PixelWord* in, int n, std::uint32_t factor);
// out = round((a * (256 - w) + b * w) / 256) per channel, w 0..256.
void Lerp(Pixels::PixelWord* out, const Pixels::PixelWord* a, const Pixels::PixelWord* b, int n, std::uint32_t w);
// out[i] = the Lerp of row[taps[i].left] and row[taps[i].right] by the tap's weight.
void FilterAcross(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n);
// Texels row[indices[k]] for k < count, 16 bits a channel, for FilterPairs.
void Expand(std::uint16_t* expanded, const Pixels::PixelWord* row, const std::int32_t* indices, int count);
// FilterAcross over an expanded row in which each tap's texels are neighbours: out[i] mixes
// expanded texels taps[i].left and taps[i].left + 1.
void FilterPairs(Pixels::PixelWord* out, const std::uint16_t* expanded, const Tap* taps, int n);
// FilterAcross where every tap's right texel follows its left one in the row.
void FilterNeighbours(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n);
// out[i] = row[indices[i]].
void Gather(Pixels::PixelWord* out, const Pixels::PixelWord* row, const std::int32_t* indices, int n);
}  // namespace Portable

#if defined(__SSE2__)
// The same kernels, four pixels at a time.
namespace Sse2 {
void OverPremultiplied(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                       std::uint32_t setMask);
void OverStraight(Pixels::PixelWord* dst, const Pixels::PixelWord* src, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask);
void OverConstant(Pixels::PixelWord* dst, std::uint32_t straight, int n, std::uint32_t alphaMask,
                  std::uint32_t setMask);
void Fill(Pixels::PixelWord* dst, std::uint32_t value, int n);
void Scale(Pixels::PixelWord* colors, int n, std::uint32_t factors);
void ScaleColour(Pixels::PixelWord* out, const Pixels::PixelWord* in, int n, std::uint32_t factor);
void Lerp(Pixels::PixelWord* out, const Pixels::PixelWord* a, const Pixels::PixelWord* b, int n, std::uint32_t w);
void FilterAcross(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n);
void Expand(std::uint16_t* expanded, const Pixels::PixelWord* row, const std::int32_t* indices, int count);
void FilterPairs(Pixels::PixelWord* out, const std::uint16_t* expanded, const Tap* taps, int n);
void FilterNeighbours(Pixels::PixelWord* out, const Pixels::PixelWord* row, const Tap* taps, int n);
void Gather(Pixels::PixelWord* out, const Pixels::PixelWord* row, const std::int32_t* indices, int n);
}  // namespace Sse2
namespace Active = Sse2;
#else
namespace Active = Portable;
#endif

using namespace Active;

}  // namespace Engine::PixelKernels

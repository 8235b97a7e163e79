#pragma once

// The renderer's 8-bit colour arithmetic, written once: packing, the one rounding of x * y / 255,
// premultiplying and back, and float levels to 8 bits. Every drawing path converts through these,
// so the same colour gets the same bytes whichever path drew it.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"

namespace Engine::Pixels {

static_assert(sizeof(Color32) == 4);
static_assert(std::endian::native == std::endian::little, "packed colours assume a little-endian machine");

// A packed pixel read or written in place of a Color32 (so it may alias one).
typedef std::uint32_t PixelWord __attribute__((may_alias));

// Packed colours: r in the low byte, a in the high one (Color32's memory order).
inline std::uint32_t Pack(Color32 c) { return std::bit_cast<std::uint32_t>(c); }
inline Color32 Unpack(std::uint32_t v) { return std::bit_cast<Color32>(v); }
inline std::uint32_t AlphaOf(std::uint32_t packed) { return packed >> 24; }

// x * y / 255 rounded to the nearest integer, exactly, for x * y up to 255 * 255 (there are no ties).
constexpr std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// round(v * 255 / a), at most 255; 0 for a = 0. Indexed [a * 256 + v].
extern const std::array<std::uint8_t, 256 * 256> UnpremultiplyTable;

inline Color32 Premultiply(Color32 c) {
    if (c.a == 255) return c;
    return {static_cast<std::uint8_t>(MulDiv255(c.r, c.a)), static_cast<std::uint8_t>(MulDiv255(c.g, c.a)),
            static_cast<std::uint8_t>(MulDiv255(c.b, c.a)), c.a};
}

inline Color32 Unpremultiply(Color32 c) {
    if (c.a == 255) return c;
    if (c.a == 0) return {0, 0, 0, 0};
    const std::uint8_t* row = UnpremultiplyTable.data() + c.a * 256;
    return {row[c.r], row[c.g], row[c.b], c.a};
}

inline std::uint32_t Premultiply(std::uint32_t packed) { return Pack(Premultiply(Unpack(packed))); }
inline std::uint32_t Unpremultiply(std::uint32_t packed) { return Pack(Unpremultiply(Unpack(packed))); }

// A 0..1 level as 8 bits, rounded to the nearest (halves to even), clamped. Adding and taking away
// 1.5 * 2^23 rounds in the float unit itself (no library call); NaN reads as 0.
inline std::uint8_t ToUnorm8(float level) {
    const float scaled = level > 0 ? (level < 1 ? level * 255.0f : 255.0f) : 0.0f;
    return static_cast<std::uint8_t>((scaled + 12582912.0f) - 12582912.0f);
}

// x rounded to the nearest integer, halves away from zero (as std::llround), for |x| below 2^52.
inline std::int64_t RoundToInt64(double x) {
    return x >= 0 ? static_cast<std::int64_t>(x + 0.5) : -static_cast<std::int64_t>(0.5 - x);
}

// A straight float colour as premultiplied 8 bits: alpha rounded, each channel colour * alpha
// rounded and never above it.
inline Color32 PremultiplyColor(const Color& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const std::uint8_t a8 = ToUnorm8(a);
    auto channel = [a, a8](float v) { return std::min(ToUnorm8(std::clamp(v, 0.0f, 1.0f) * a), a8); };
    return {channel(c.r), channel(c.g), channel(c.b), a8};
}

// The straight float colour of a premultiplied one (transparent black for alpha 0).
inline Color StraightColor(Color32 premultiplied) {
    if (premultiplied.a == 0) return {0, 0, 0, 0};
    const float a = premultiplied.a / 255.0f;
    const float k = 1.0f / premultiplied.a;
    return {std::min(1.0f, premultiplied.r * k), std::min(1.0f, premultiplied.g * k),
            std::min(1.0f, premultiplied.b * k), a};
}

}  // namespace Engine::Pixels

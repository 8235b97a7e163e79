/*
 * Defines the byte colour and its implicit conversions to and from the float Color. Conversion
 * from floats rounds, while interpolation works on the bytes directly and drops the fraction.
 * Equality compares the bytes exactly.
 */
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/Color.h"

namespace Engine {

// An RGBA colour with one byte per component, the layout of RGBA8 pixels.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Each component clamped to 0..1, scaled by 255 and rounded.
    Color32(Color c)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // A byte of 51 becomes 0.2, and converting back restores the same byte.
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    std::uint8_t operator[](int index) const;
    std::uint8_t& operator[](int index);

    static Color32 Lerp(Color32 a, Color32 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Color32 LerpUnclamped(Color32 a, Color32 b, float t) {
        return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
    }

    // "RGBA(255, 255, 255, 255)".
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, Color32 c);

    friend constexpr bool operator==(Color32 a, Color32 b) = default;

private:
    static std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f)); }
    static std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
        // The difference is taken as int, so it may be negative: from 200 to 100 with t = 0.25
        // gives 175.
        float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
        // LerpUnclamped can leave the byte range, as from 0 to 200 with t = 2, and converting 400
        // to a byte unclamped would be undefined. The cast truncates, so 127.5 becomes 127.
        return static_cast<std::uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
    }
};

}  // namespace Engine

/*
 * Defines the float colour as a small value type that converts implicitly to and from Vector4,
 * component by component. Arithmetic and interpolation work on all four components, alpha
 * included, and do not limit the results to 0..1. Lerp limits its factor and leaves the blending
 * to LerpUnclamped. There are two kinds of equality, one with a tolerance and one exact, so the
 * choice between them matters.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Vector4.h"

namespace Engine {

// An RGBA colour with float components, nominally 0..1 (values outside are allowed and kept).
struct Color {
    // All zero by default, which is transparent black like clear(), whereas the constructor given
    // three components makes an opaque colour.
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Green is 235/255 and blue 4/255, so this does not equal a pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // 0 r, 1 g, 2 b, 3 a; anything else throws IndexOutOfRangeException.
    float operator[](int index) const;
    float& operator[](int index);

    // Perceived brightness of the colour.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out; RGBToHSV takes this maximum as the value v.
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A factor outside 0..1 extrapolates: a component going from 0 to 1 with t = 2 becomes 2.
    static Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Hue, saturation and value each in 0..1.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // "RGBA(1.000, 1.000, 1.000, 1.000)".
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, Color c);

    friend constexpr Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    friend constexpr Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    friend constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
    // Alpha is scaled as well: white() * 0.5f has alpha 0.5, so dimming a colour this way also
    // changes its opacity.
    friend constexpr Color operator*(Color a, float f) { return {a.r * f, a.g * f, a.b * f, a.a * f}; }
    friend constexpr Color operator*(float f, Color a) { return {a.r * f, a.g * f, a.b * f, a.a * f}; }
    friend constexpr Color operator/(Color a, float f) { return {a.r / f, a.g / f, a.b / f, a.a / f}; }
    Color& operator*=(Color other) { return *this = *this * other; }
    Color& operator*=(float f) { return *this = *this * f; }
    // Equal within the vector tolerance, as the game engine compares colours.
    friend bool operator==(Color a, Color b) { return Vector4(a) == Vector4(b); }
    // Exact, unlike ==: the smallest rounding difference counts, and a colour with a NaN component
    // does not even equal itself.
    bool Equals(Color other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
};

}  // namespace Engine

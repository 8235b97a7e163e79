/*
 * Supplies 4D float arithmetic in which w is an ordinary component: it counts in lengths, dot
 * products, comparison and interpolation. Vector2 and Vector3 convert in both directions
 * implicitly, with no homogeneous divide on the way down. Normalize and normalized share one
 * threshold, and operator== uses the same constant as its distance, while Equals compares exactly.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Vector3.h"

namespace Engine {

// A 4D vector of floats (homogeneous points, matrix rows and columns, packed parameters).
struct Vector4 {
    static constexpr float kEpsilon = 0.00001f;

    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    // Two or three arguments leave the remaining components at 0, w included.
    constexpr Vector4(float x, float y, float z = 0, float w = 0) : x(x), y(y), z(z), w(w) {}
    // Widening fills with 0 and narrowing drops components, implicitly, as in the game engine.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0) {}
    // w becomes 0, not 1, so set w separately when the value stands for a homogeneous point rather
    // than a direction.
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0), w(0) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6). A projected point needs its
    // divide first.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float operator[](int index) const;
    float& operator[](int index);
    void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float m = magnitude();
        // A length at or below kEpsilon gives zero, which avoids dividing by zero; (0, 3, 0, 4)
        // has length 5 and gives (0, 0.6, 0, 0.8).
        return m > kEpsilon ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // At t = 1 rounding in a + (b - a) may leave the result slightly off b.
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 d = target - current;
        float sq = d.sqrMagnitude();
        // sq is 0 when already at the target, where the division below would fail; a long enough
        // step returns target itself, so arrival is exact.
        if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
    }

    // "(x.xx, y.yy, z.zz, w.ww)" with two decimals.
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, Vector4 v);

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    Vector4& operator*=(float d) { return *this = *this * d; }
    Vector4& operator/=(float d) { return *this = *this / d; }
    // Compares squared values, so no root is needed: a gap of 0.000008 squares to 6.4e-11, below
    // 1e-10, and counts as equal.
    friend bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < kEpsilon * kEpsilon; }
    bool Equals(Vector4 other) const { return x == other.x && y == other.y && z == other.z && w == other.w; }
};

}  // namespace Engine

/*
 * Supplies 2D float arithmetic as a small value type: vectors are passed and returned by value,
 * while Set, Normalize, the one-argument Scale and the compound operators change a vector in
 * place. Lengths, distances and angles all start from sqrMagnitude, and tests against a limit
 * compare squares. operator== accepts a small distance while Equals compares the components
 * exactly, so the two can disagree.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Mathf.h"

namespace Engine {

// A 2D vector of floats (positions, sizes, directions in UI space; y up).
struct Vector2 {
    // Serves two purposes: the length at or below which Normalize gives zero, and the distance
    // below which operator== calls two vectors equal. Equality is therefore not transitive: x
    // values 0, 0.000008 and 0.000016 match their neighbours, but the first and last differ.
    static constexpr float kEpsilon = 0.00001f;

    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // 0 is x, 1 is y; anything else throws IndexOutOfRangeException.
    float operator[](int index) const;
    float& operator[](int index);
    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Zero when the vector is too small to normalise.
    Vector2 normalized() const {
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    void Normalize() {
        float m = magnitude();
        if (m > kEpsilon) {
            x /= m;
            y /= m;
        } else {
            x = y = 0;
        }
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    void Scale(Vector2 s) {
        x *= s.x;
        y *= s.y;
    }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Clamp01 keeps t in 0..1, so the result stays between a and b. LerpUnclamped extrapolates
    // instead: from 0 to 10 with t = 1.5 it gives 15.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 d = target - current;
        float sq = d.sqrMagnitude();
        // The zero test also protects the division below. A step that reaches the target returns
        // it exactly, free of rounding; a negative step skips the arrival test and moves away from
        // the target.
        if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        float dist = Mathf::Sqrt(sq);
        // From (0, 0) to (3, 4) with a step of 2, d / dist is (0.6, 0.8) and the result is (1.2,
        // 1.6).
        return current + d / dist * maxDistanceDelta;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares means a vector within the limit needs no square root and comes back
        // unchanged.
        if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
        return v;
    }
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Expects a unit normal, since f is not divided by its length. Direction (1, -1) against
    // normal (0, 1) gives f = 2 and the result (1, 1).
    static Vector2 Reflect(Vector2 direction, Vector2 normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector2 from, Vector2 to) {
        float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0;
        // Rounding can push the cosine slightly outside -1..1, where acos returns NaN, hence the
        // clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // This is the z part of the 3D cross product: from (1, 0) to (0, 1) it is 1, giving +90,
        // and the swapped order gives -90.
        float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * sign;
    }
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // "(x.xx, y.yy)" with two decimals.
    std::string ToString() const;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    Vector2& operator/=(float d) { return *this = *this / d; }
    // Equal when closer than 1e-5, as the game engine compares vectors.
    friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < kEpsilon * kEpsilon; }
    friend std::ostream& operator<<(std::ostream& out, Vector2 v);
    // Bit-exact comparison, for tests and caches.
    bool Equals(Vector2 other) const { return x == other.x && y == other.y; }
};

}  // namespace Engine

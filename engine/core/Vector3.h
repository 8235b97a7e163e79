/*
 * Supplies 3D float arithmetic by value, with lengths, products, projections, angles and stepping
 * built on the component operators. Both normalising members go through the static Normalize, so
 * one threshold decides what counts as too short. Conversion to and from Vector2 is implicit,
 * which means z can vanish without a cast when a Vector3 is passed where a Vector2 is expected.
 * operator== tolerates a small distance, Equals does not.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Vector2.h"

namespace Engine {

// A 3D vector of floats (positions, directions, scales; y up, z forward).
struct Vector3 {
    static constexpr float kEpsilon = 0.00001f;

    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    // z defaults to 0, so Vector3(1, 2) lies in the z = 0 plane.
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // A Vector2 widens with z = 0 and a Vector3 narrows by dropping z, both implicitly, as in the
    // game engine.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // 0 is x, 1 is y, 2 is z; anything else throws IndexOutOfRangeException.
    float operator[](int index) const;
    float& operator[](int index);
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Zero when the vector is too small to normalise.
    static Vector3 Normalize(Vector3 v) {
        float m = v.magnitude();
        // The strict comparison sends a length of exactly kEpsilon, and also NaN, to zero().
        return m > kEpsilon ? v / m : zero();
    }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: right cross up is (0, 0, 1), which is forward, while up cross right is back.
    // Parallel vectors give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    void Scale(Vector3 s) { *this = Scale(*this, s); }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 d = target - current;
        float sq = d.sqrMagnitude();
        // Handles arrival before the division: sq is 0 when already there, and a step at least as
        // long as the gap lands exactly on target. A negative step falls through and moves away
        // from it.
        if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Dividing by the length and then scaling keeps the direction: (0, 3, 4) limited to 2
        // becomes (0, 1.2, 1.6).
        if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
        return v;
    }
    // Takes normal as unit length. With direction (1, -1, 0) and normal (0, 1, 0) the dot product
    // is -1, so twice the normal is added and the result is (1, 1, 0).
    static Vector3 Reflect(Vector3 direction, Vector3 normal) { return -2.0f * Dot(normal, direction) * normal + direction; }
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
    // 0) has dot 6 and sq 4, giving 1.5 * (2, 0, 0) = (3, 0, 0).
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < Mathf::Epsilon) return zero();
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Keeps what Project leaves over, (0, 4, 0) for the same numbers; a zero planeNormal projects
    // to zero, so v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to) {
        float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        // Without a length there is no angle, so 0 is returned instead of dividing by a value near
        // zero.
        if (denominator < 1e-15f) return 0;
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle in degrees, signed by the rotation's sense around `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // The cross product points along the axis for a positive turn: right to up around forward
        // gives +90, and around back -90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // "(x.xx, y.yy, z.zz)" with two decimals.
    std::string ToString() const;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    Vector3& operator*=(float d) { return *this = *this * d; }
    Vector3& operator/=(float d) { return *this = *this / d; }
    // Equal when closer than 1e-5, as the game engine compares vectors.
    friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < kEpsilon * kEpsilon; }
    friend std::ostream& operator<<(std::ostream& out, Vector3 v);
    // Bit-exact comparison, for tests and caches.
    bool Equals(Vector3 other) const { return x == other.x && y == other.y && z == other.z; }
};

}  // namespace Engine

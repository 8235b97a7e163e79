#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Vector3.h"

namespace Engine {

// A rotation as a unit quaternion (x, y, z vector part, w scalar part). Euler angles are in degrees
// and apply in the game engine's order: around z first, then x, then y.
// The small operations are defined here, so the frame's hot paths (transforms, spring bones) take
// them inline instead of through calls that pass the four floats in memory.
struct Quaternion {
    static constexpr float kEpsilon = 0.000001f;

    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    float operator[](int index) const;
    float& operator[](int index);
    void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // Rotates `z` degrees around z, then `x` around x, then `y` around y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles that give this rotation, each in [0, 360).
    Vector3 eulerAngles() const;
    // eulerAngles().z alone, for less work.
    float eulerAngleZ() const;
    void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

    static Quaternion AngleAxis(float angle, Vector3 axis);
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // The shortest rotation taking `fromDirection` onto `toDirection`, however small the angle: none
    // when either is zero or they are parallel, half a turn when they are opposite.
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    void SetFromToRotation(Vector3 fromDirection, Vector3 toDirection) {
        *this = FromToRotation(fromDirection, toDirection);
    }
    // The rotation whose forward (z) is `forward` and whose up leans towards `upwards`. A zero
    // forward gives identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    void SetLookRotation(Vector3 view, Vector3 up = Vector3::up()) { *this = LookRotation(view, up); }

    static Quaternion Inverse(Quaternion rotation) {
        float n = Dot(rotation, rotation);
        if (n == 0) return rotation;
        return Scalar({-rotation.x / n, -rotation.y / n, -rotation.z / n, rotation.w / n});
    }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Normalize(Quaternion q) {
        float m = Mathf::Sqrt(Dot(q, q));
        if (m < Mathf::Epsilon) return identity();
        return Scalar({q.x / m, q.y / m, q.z / m, q.w / m});
    }
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t) {
        if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
        return Normalize(
            {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // "(x.xxxxx, y.yyyyy, z.zzzzz, w.wwwww)".
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, Quaternion q);

    // Composition: `lhs * rhs` rotates by rhs first, then by lhs.
    friend Quaternion operator*(Quaternion lhs, Quaternion rhs) {
        return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
    }
    Quaternion& operator*=(Quaternion rhs) { return *this = *this * rhs; }
    // Rotates a point: v' = v + 2w(u x v) + 2u x (u x v), with u the vector part.
    friend Vector3 operator*(Quaternion rotation, Vector3 point) {
        Vector3 u{rotation.x, rotation.y, rotation.z};
        Vector3 t = 2.0f * Vector3::Cross(u, point);
        return point + rotation.w * t + Vector3::Cross(u, t);
    }
    // Same rotation (q and -q included), within a small tolerance.
    friend bool operator==(Quaternion a, Quaternion b) { return Mathf::Abs(Dot(a, b)) > 1.0f - kEpsilon; }
    bool Equals(Quaternion other) const { return x == other.x && y == other.y && z == other.z && w == other.w; }

private:
    // The four results of a per-component step, kept in scalar registers. Left alone, GCC does the
    // four divisions in one vector instruction, and for a quaternion passed by value (in two
    // registers) it builds that vector through memory: a load stalled on the two halves' stores
    // that costs more than the divisions save, in every transform that sets a rotation.
    static Quaternion Scalar(Quaternion q) {
#if defined(__GNUC__) && defined(__SSE2__)
        asm("" : "+x"(q.x), "+x"(q.y), "+x"(q.z), "+x"(q.w));
#endif
        return q;
    }
};

}  // namespace Engine

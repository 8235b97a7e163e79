#include "engine/core/Quaternion.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// Degrees wrapped into [0, 360).
float WrapDegrees(float degrees) {
    // Angles from atan2 and asin are already their own remainders: no call to fmod for them.
    float wrapped = degrees > -360.0f && degrees < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped = 0;  // -tiny + 360 rounds up to 360 in float
    return wrapped;
}

// The rotation of an orthonormal basis given as matrix columns (right, up, forward).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

float Quaternion::operator[](int index) const {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Quaternion index!");
    }
}

float& Quaternion::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Quaternion index!");
    }
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f;
    float hy = y * Mathf::Deg2Rad * 0.5f;
    float hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // z is applied first, so it is the rightmost factor.
    return qy * qx * qz;
}

namespace {

// The rotation matrix entries the Z-X-Y decomposition needs (R = Ry * Rx * Rz), of a unit q.
float R12Of(Quaternion q) { return 2.0f * (q.y * q.z - q.w * q.x); }

bool GimbalLockedOf(float sinX) { return !(Mathf::Abs(sinX) < 0.99999f); }

// In gimbal lock y and z turn around the same axis, and it all goes on y.
float ZRadiansOf(Quaternion q, float sinX) {
    if (GimbalLockedOf(sinX)) return 0;
    return std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float r20 = 2.0f * (q.x * q.z - q.w * q.y);

    float sinX = Mathf::Clamp(-R12Of(q), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = GimbalLockedOf(sinX) ? std::atan2(-r20, r00) : std::atan2(r02, r22);
    float ez = ZRadiansOf(q, sinX);
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

float Quaternion::eulerAngleZ() const {
    Quaternion q = Normalize(*this);
    return WrapDegrees(ZRadiansOf(q, Mathf::Clamp(-R12Of(q), -1.0f, 1.0f)) * Mathf::Rad2Deg);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    // A unit axis is its own normalised form (divided by a length of exactly 1).
    Vector3 n = axis.sqrMagnitude() == 1.0f ? axis : axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    Vector3 from = fromDirection.normalized();
    Vector3 to = toDirection.normalized();
    if (from.sqrMagnitude() == 0 || to.sqrMagnitude() == 0) return identity();
    float d = Vector3::Dot(from, to);
    // Near d = 1 the half-angle form below stays exact (the cross product carries the angle, the
    // dot only rounds to 1), so only parallel vectors give no rotation: their cross product is 0.
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn around any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), from);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), from);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(from, to);
    float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // `upwards` is parallel to forward: keep right along x (or z) as far as forward allows.
        r = Vector3::right() - f * Vector3::Dot(Vector3::right(), f);
        if (r.sqrMagnitude() < 1e-6f) r = Vector3::forward() - f * Vector3::Dot(Vector3::forward(), f);
    }
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = Dot(a, b);
    if (cosTheta < 0) {
        // The short way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Min(cosTheta, 1.0f));
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Quaternion q) { return out << q.ToString(); }

}  // namespace Engine

/*
 * Stores a box as centre and half size, and derives its size and corners from them on demand. The
 * tests include the faces, so touching boxes intersect.
 */
#pragma once

#include "engine/core/Vector3.h"

namespace Engine {

// An axis-aligned box given by its centre and its extents (half its size).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    void SetSize(Vector3 value) { extents = value * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max) {
        // The centre is computed from the extents just set, so the order matters: 2 to 6 gives
        // extents 2 and centre 4. A min above max leaves negative extents, which Contains cannot
        // match.
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    bool Contains(Vector3 point) const {
        Vector3 lo = min();
        Vector3 hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    // Grows the box to hold the point.
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    bool Intersects(const Bounds& other) const {
        Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }

    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

}  // namespace Engine

#pragma once

// A transform moved along a curved path.

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Transform;

// Moves the transform's world position along cubic Bézier segments that start where the transform
// is when the tween starts. `path` holds three points per segment: its end waypoint, then its two
// control points (the one next to the segment's start first). The path is full 3D. The tween's
// eased progress is a fraction of the path's length, measured with `resolution` samples per
// segment, so the speed along the path does not depend on how the control points space it.
// A null transform throws ArgumentNullException; a path that is empty or not whole segments, or
// a resolution below 1, ArgumentException.
Tween DOBezierPath(Transform* transform, std::vector<Vector3> path, float duration, int resolution = 10);

namespace Detail {

// The points of a cubic Bézier path from `start`, with its length table. At(f) is the point a
// fraction f (clamped to 0..1) along the measured length.
class BezierPath {
public:
    BezierPath(Vector3 start, const std::vector<Vector3>& path, int resolution);

    Vector3 At(float fraction) const;
    float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }

private:
    struct Segment {
        Vector3 from, control1, control2, to;
        Vector3 Point(float t) const;
    };

    std::vector<Segment> segments_;
    int resolution_;
    // Cumulative length at each sample: index s * resolution + i is t = i / resolution of segment s
    // (index 0 the start).
    std::vector<float> lengths_;
};

}  // namespace Detail
}  // namespace Engine

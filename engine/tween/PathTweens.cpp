/*
 * Moves a transform along cubic Bézier segments, treating eased progress as a share of the path's
 * length. DOBezierPath checks its arguments and makes a float tween from 0 to 1 whose getter
 * measures a BezierPath from the current position and whose setter asks At for the point to show.
 * The path keeps a table of cumulative sample lengths, which At searches to turn a length back
 * into a segment and its t.
 */
#include "engine/tween/PathTweens.h"

#include <algorithm>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace Detail {

Vector3 BezierPath::Segment::Point(float t) const {
    const float u = 1 - t;
    return from * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) + to * (t * t * t);
}

// Each segment starts where the one before ended, so path[i] is carried over as the next from.
// Points left over after the last whole group of three are ignored.
BezierPath::BezierPath(Vector3 start, const std::vector<Vector3>& path, int resolution) : resolution_(resolution) {
    Vector3 from = start;
    for (std::size_t i = 0; i + 2 < path.size(); i += 3) {
        segments_.push_back({from, path[i + 1], path[i + 2], path[i]});
        from = path[i];
    }
    lengths_.reserve(segments_.size() * resolution_ + 1);
    lengths_.push_back(0);
    for (const auto& segment : segments_) {
        Vector3 previous = segment.from;
        for (int i = 1; i <= resolution_; ++i) {
            const Vector3 point = segment.Point(static_cast<float>(i) / resolution_);
            lengths_.push_back(lengths_.back() + Vector3::Distance(previous, point));
            previous = point;
        }
    }
}

Vector3 BezierPath::At(float fraction) const {
    if (segments_.empty()) return {};
    // Back and elastic easing can leave the 0 to 1 range; the clamp holds the transform at the
    // path's ends.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction >= 1) return segments_.back().to;
    const float total = Length();
    if (total <= 0) return segments_.front().from;
    const float wanted = fraction * total;
    // The first sample at or beyond the wanted length; the point lies between it and the one before.
    const auto after = std::lower_bound(lengths_.begin() + 1, lengths_.end(), wanted);
    // The search begins at the second entry, so index is at least 1 and index - 1 can be read.
    const std::size_t index = std::min<std::size_t>(after - lengths_.begin(), lengths_.size() - 1);
    const float below = lengths_[index - 1];
    const float span = lengths_[index] - below;
    const float within = span > 0 ? (wanted - below) / span : 0;
    // With resolution 10, index 13 gives segment 1 and step 2, so t lies between 0.2 and 0.3.
    const std::size_t segment = (index - 1) / resolution_;
    const int step = static_cast<int>((index - 1) % resolution_);
    return segments_[segment].Point((static_cast<float>(step) + within) / resolution_);
}

}  // namespace Detail

Tween DOBezierPath(Transform* transform, std::vector<Vector3> path, float duration, int resolution) {
    if (!transform) throw ArgumentNullException("transform");
    if (path.empty() || path.size() % 3 != 0)
        throw ArgumentException("A cubic Bézier path needs three points per segment.", "path");
    if (resolution < 1) throw ArgumentException("The path needs at least one sample per segment.", "resolution");
    ObjectRef<Transform> ref(transform);
    // The outer pointer is shared by both lambdas, so the path the getter builds later is the one
    // the setter sees.
    auto measured = std::make_shared<std::unique_ptr<Detail::BezierPath>>();
    // The path starts where the transform is when the tween starts, so it is measured then.
    auto tween = Tweens::To<float>(
        [ref, measured, path = std::move(path), resolution] {
            *measured = std::make_unique<Detail::BezierPath>(ref->position(), path, resolution);
            return 0.0f;
        },
        [ref, measured](float fraction) {
            if (*measured) ref->SetPosition((*measured)->At(fraction));
        },
        1.0f, duration);
    tween.SetTarget(transform);
    return tween;
}

}  // namespace Engine

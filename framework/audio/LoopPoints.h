#pragma once

#include <utility>
#include <vector>

#include "framework/audio/LoopPoint.h"

namespace Brivel::Audio {

// A table of loop regions, one per sound file.
class LoopPoints {
public:
    LoopPoints() = default;
    explicit LoopPoints(std::vector<LoopPoint> points) : points_(std::move(points)) {}

    const std::vector<LoopPoint>& points() const { return points_; }

private:
    std::vector<LoopPoint> points_;
};

}  // namespace Brivel::Audio

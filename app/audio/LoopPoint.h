#pragma once

namespace Tamsine {

// The loop region of a background-music tune, in seconds.
struct LoopPoint {
    float start = 0;
    float end = 0;

    bool IsValid() const { return end > 0 && start <= end; }
};

}  // namespace Tamsine

#pragma once

#include <optional>
#include <string_view>

namespace Tamsine {

// The loop region of a background-music tune, in seconds.
struct LoopPoint {
    float start = 0;
    float end = 0;

    bool IsValid() const { return end > 0 && start <= end; }

    // The JSON object {"start": seconds, "end": seconds}; a missing member is 0. Nothing for text
    // that is not such an object or for a member that is not a number a float holds.
    static std::optional<LoopPoint> FromJson(std::string_view json);
};

}  // namespace Tamsine

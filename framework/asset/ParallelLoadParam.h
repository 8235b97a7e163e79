#pragma once

#include <cstdint>

namespace Brivel::Asset {

// Limits of a download scheduler or loader; the app uses 50, 50, 0, 0 everywhere.
struct ParallelLoadParam {
    std::int32_t ParallelLimit = 50;    // at most this many run at once; below 1: no limit
    std::int32_t OneFrameLimit = 50;    // at most this many finished ones handled per frame; below 1: no limit
    std::int32_t LoadedWaitFrame = 0;   // frames to pause once the per-frame limit was reached
    std::int32_t UpdateWaitFrame = 0;   // frames to pause between two working frames
};

}  // namespace Brivel::Asset

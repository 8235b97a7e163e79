#pragma once

#include <cstdint>

namespace Engine {

// What a video file may be at most before it is refused: a hostile file must not make the player
// hold or decode without bound.
struct VideoLimits {
    static constexpr std::uint64_t DefaultMaxFileBytes = std::uint64_t{32} << 20;
    static constexpr std::int64_t DefaultMaxPixels = std::int64_t{1920} * 1080;
    static constexpr double DefaultMaxDurationSeconds = 600;

    VideoLimits() = default;

    // The whole file (a download's body or a local file).
    std::uint64_t maxFileBytes = DefaultMaxFileBytes;
    // Width x height of the picture.
    std::int64_t maxPixels = DefaultMaxPixels;
    double maxDurationSeconds = DefaultMaxDurationSeconds;
};

}  // namespace Engine

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tamsine::Coord {

// Placements and rotations travel as the client float times 100: out, multiplied in single
// precision and rounded down; in, divided by 100 in single precision.
struct X100Rule {
    // A product beyond the int32 range saturates to its limit; NaN goes out as 0.
    static std::int32_t ToWire(float value) {
        const float scaled = std::floor(value * 100.0f);
        if (std::isnan(scaled)) return 0;
        // 2^31 is exact in float; every float below it converts without overflow.
        if (scaled >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
        if (scaled < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(scaled);
    }
    static float FromWire(std::int32_t value) { return static_cast<float>(value) / 100.0f; }
    // A step the client holds as a float, its fraction dropped; beyond int32 it saturates, NaN is 0.
    static std::int32_t TruncateStep(float value) {
        if (std::isnan(value)) return 0;
        if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
        if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(value);
    }
};

}  // namespace Tamsine::Coord

#pragma once

namespace Engine {

// A run of `length` positions from `start`, as a text selection reads it.
struct RangeInt {
    int start = 0;
    int length = 0;

    constexpr RangeInt() = default;
    constexpr RangeInt(int start, int length) : start(start), length(length) {}
    constexpr int end() const { return start + length; }
    friend constexpr bool operator==(RangeInt, RangeInt) = default;
};

}  // namespace Engine

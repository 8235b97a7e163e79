#pragma once

#include "engine/core/EnumInfo.h"

namespace Tamsine::UI {

// An axis flag and an order flag. On a pager, Ascending puts higher page indices towards larger
// coordinates (up, or right); Descending towards smaller ones (down, or left). For a pull, the
// order flag is the sign of the finger's travel.
enum class SwipeDirection : int {
    None = 0,
    Vertical = 1,
    Horizontal = 2,
    Ascending = 4,
    Descending = 8,
    Up = 5,
    Down = 9,
    Right = 6,
    Left = 10,
};
ENGINE_ENUM(SwipeDirection, None, Vertical, Horizontal, Ascending, Descending, Up, Down, Right, Left)

constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) {
    return static_cast<SwipeDirection>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr SwipeDirection operator&(SwipeDirection a, SwipeDirection b) {
    return static_cast<SwipeDirection>(static_cast<int>(a) & static_cast<int>(b));
}
// Every flag of `flag` is set in `value` (None is never "set").
constexpr bool HasFlag(SwipeDirection value, SwipeDirection flag) {
    return flag != SwipeDirection::None && (value & flag) == flag;
}

}  // namespace Tamsine::UI

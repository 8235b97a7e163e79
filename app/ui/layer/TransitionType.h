#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// How a screen enters and leaves, as flags; 0 is no transition. The four sides slide (and may be
// combined), Fade fades the whole screen, Vertical and Horizontal grow it from zero height or width
// (Vertical wins when both are set).
enum class TransitionType : std::int32_t {
    None = 0,
    Top = 2,
    Bottom = 4,
    Left = 8,
    Right = 16,
    Fade = 32,
    Vertical = 64,
    Horizontal = 128,
};
ENGINE_ENUM(TransitionType, None, Top, Bottom, Left, Right, Fade, Vertical, Horizontal)

constexpr TransitionType operator|(TransitionType a, TransitionType b) {
    return static_cast<TransitionType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr TransitionType operator&(TransitionType a, TransitionType b) {
    return static_cast<TransitionType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// Whether any flag of `flags` is set in `type`.
constexpr bool HasAny(TransitionType type, TransitionType flags) { return (type & flags) != TransitionType::None; }

}  // namespace Tamsine

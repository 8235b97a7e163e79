#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::UI {

// The sides of the screen an element is stretched out to, over the safe-area insets.
enum class ExpansionDirection : std::int32_t { None = 0, All = 1, Top = 2, Bottom = 3, Right = 4, Left = 5 };
ENGINE_ENUM(ExpansionDirection, None, All, Top, Bottom, Right, Left)

}  // namespace Brivel::UI

#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// Size classes of a decoration's text.
enum class TextSize : std::int32_t { S = 0, M = 1, L = 2, LL = 3 };
ENGINE_ENUM(TextSize, S, M, L, LL);

}  // namespace Tamsine::Coord

#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// Kinds of decoration on a picture; None stands for every kind in queries.
enum class DecoType : std::int32_t { None = 0, Giphy = 1, Text = 2, HashTag = 3, Balloon = 4 };
ENGINE_ENUM(DecoType, None, Giphy, Text, HashTag, Balloon);

}  // namespace Tamsine::Coord

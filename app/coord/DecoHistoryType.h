#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// What a decoration undo step is about.
enum class DecoHistoryType : std::int32_t { Avatar = 0, Sticker = 1, Text = 2, HashTag = 3, Balloon = 4 };
ENGINE_ENUM(DecoHistoryType, Avatar, Sticker, Text, HashTag, Balloon);

}  // namespace Tamsine::Coord

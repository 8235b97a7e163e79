#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// What the finish screen lets the user move: avatars and decorations, or one of them.
enum class DecoMode : std::int32_t { AvatarAndDeco = 0, Avatar = 1, Deco = 2 };
ENGINE_ENUM(DecoMode, AvatarAndDeco, Avatar, Deco);

}  // namespace Tamsine::Coord

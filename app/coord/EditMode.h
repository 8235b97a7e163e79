#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// Modes of the outfit editor.
enum class EditMode : std::int32_t { AvatarOrRoom = 0, Deco = 1, Choice = 2, Log = 3 };
ENGINE_ENUM(EditMode, AvatarOrRoom, Deco, Choice, Log);

}  // namespace Tamsine::Coord

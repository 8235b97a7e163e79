#pragma once

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// What a room item template is; set on each template.
enum class RoomItemType { None = 0, Space = 1, Top = 2, Bottom = 3, Place = 4, Music = 5, Max = 6 };
ENGINE_ENUM(RoomItemType, None, Space, Top, Bottom, Place, Music, Max)

}  // namespace Tamsine

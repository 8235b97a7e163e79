#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The kinds of thumbnail icons, each with its own package folders.
enum class IconType : std::int32_t { Unknown = 0, System = 1, Avatar = 2, Room = 3, Ticket = 4, PostFilter = 5 };
ENGINE_ENUM(IconType, Unknown, System, Avatar, Room, Ticket, PostFilter)

}  // namespace Tamsine

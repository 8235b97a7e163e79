#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::UI {

// How a new post starts; Multi marks a post of several pictures.
enum class NewPostType : std::int32_t { None = 0, Avatar = 1, Room = 2, Choice = 3, History = 4, Theme = 5, Multi = 6, Draft = 7 };
ENGINE_ENUM(NewPostType, None, Avatar, Room, Choice, History, Theme, Multi, Draft);

}  // namespace Tamsine::UI

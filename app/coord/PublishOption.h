#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// Who may mix or mash up a post.
enum class PublishOption : std::int32_t { All = 0, Follower = 1, Mutual = 2, FanClub = 3, Disable = 4 };
ENGINE_ENUM(PublishOption, All, Follower, Mutual, FanClub, Disable);

}  // namespace Tamsine::Coord

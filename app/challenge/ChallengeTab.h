#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Challenge {

// The tabs of the challenge screen; None opens it on the tab it chooses itself.
enum class ChallengeTab : std::int32_t { None = 0, Post = 1, Login = 2 };
ENGINE_ENUM(ChallengeTab, None, Post, Login)

}  // namespace Tamsine::Challenge

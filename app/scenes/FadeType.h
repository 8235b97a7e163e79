#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// Direction of a curtain fade.
enum class FadeType : std::int32_t { None = -1, LeftToRight = 0, RightToLeft = 1 };
ENGINE_ENUM(FadeType, None, LeftToRight, RightToLeft)

}  // namespace Tamsine

#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// Thumbnail sizes: S for list rows, L for detail views.
enum class IconSize : std::int32_t { S = 0, L = 1 };
ENGINE_ENUM(IconSize, S, L)

}  // namespace Tamsine

#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::UI {

// The kind of a rectangle that clips native text views. Native text records use 0 for a text.
enum class RectType : std::int32_t { Mask = 1, Clip = 2 };
ENGINE_ENUM(RectType, Mask, Clip)

}  // namespace Brivel::UI

#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// Styles of a text or hashtag stamp.
enum class TextStampType : std::int32_t { White = 0, Black = 1, BlackWithBg = 2, WhiteWithBg = 3 };
ENGINE_ENUM(TextStampType, White, Black, BlackWithBg, WhiteWithBg);

}  // namespace Tamsine

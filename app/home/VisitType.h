#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Home {

// The lists of the home screen; the home feed serves Recommend and Timeline.
enum class VisitType : std::int32_t { None = 0, Recommend = 10, Timeline = 11, FreeWord = 20, HashTag = 21 };
ENGINE_ENUM(VisitType, None, Recommend, Timeline, FreeWord, HashTag)

}  // namespace Tamsine::Home

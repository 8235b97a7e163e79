/*
 * Defines the outcomes of a version check; a new one goes into both lists below.
 */
#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

enum class VersionStatus : std::int32_t { Unknown = 0, Valid = 1, Review = 2, LowerLimit = 3, UpperLimit = 4 };
ENGINE_ENUM(VersionStatus, Unknown, Valid, Review, LowerLimit, UpperLimit)

}  // namespace Tamsine

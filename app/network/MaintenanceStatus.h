#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// What the maintenance check found: no maintenance notice, the notice answered, or the check
// was cancelled.
enum class MaintenanceStatus : std::int32_t { None = 0, Valid = 1, Error = 2 };
ENGINE_ENUM(MaintenanceStatus, None, Valid, Error)

}  // namespace Tamsine

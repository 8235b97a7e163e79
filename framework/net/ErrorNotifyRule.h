#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::Net {

// Whether a failed call is published on the client core's error streams.
enum class ErrorNotifyRule : std::int32_t {
    // Only the caller sees the failure, in its result.
    Ignore = 0,
    // Published, and delivered to the caller at once.
    Open = 1,
    // Published; the caller's result waits until the core releases it by request id or clears it.
    Closed = 2,
};
ENGINE_ENUM(ErrorNotifyRule, Ignore, Open, Closed)

}  // namespace Brivel::Net

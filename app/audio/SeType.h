#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "framework/core/EnumAttribute.h"

namespace Tamsine::Audio {

// Sound effects raised by avatar animation events. Each member carries its sound's asset name;
// so far there is only None, named "": a request for it plays nothing.
enum class SeType : std::int32_t { None = 0 };
ENGINE_ENUM(SeType, None)
BRIVEL_ENUM_ATTRIBUTES(SeType, {None, StringAttribute("")})

}  // namespace Tamsine::Audio

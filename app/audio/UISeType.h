#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "framework/core/EnumAttribute.h"

namespace Tamsine::Audio {

// The tap, hold, on and off sounds of buttons and toggles. Each member carries its sound's asset name;
// so far there is only None, named "": a request for it plays nothing.
enum class UISeType : std::int32_t { None = 0 };
ENGINE_ENUM(UISeType, None)
BRIVEL_ENUM_ATTRIBUTES(UISeType, {None, StringAttribute("")})

}  // namespace Tamsine::Audio

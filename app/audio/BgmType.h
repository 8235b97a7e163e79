#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "framework/core/EnumAttribute.h"

namespace Tamsine::Audio {

// Background music tunes. Each member carries its sound's asset name;
// so far there is only None, named "": a request for it plays nothing.
enum class BgmType : std::int32_t { None = 0 };
ENGINE_ENUM(BgmType, None)
BRIVEL_ENUM_ATTRIBUTES(BgmType, {None, StringAttribute("")})

}  // namespace Tamsine::Audio

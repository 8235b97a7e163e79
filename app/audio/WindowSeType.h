#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "framework/core/EnumAttribute.h"

namespace Tamsine::Audio {

// The open and close sounds of screens. Each member carries its sound's asset name;
// so far there is only None, named "": a request for it plays nothing.
enum class WindowSeType : std::int32_t { None = 0 };
ENGINE_ENUM(WindowSeType, None)
BRIVEL_ENUM_ATTRIBUTES(WindowSeType, {None, StringAttribute("")})

}  // namespace Tamsine::Audio

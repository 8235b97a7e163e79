#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Audio {

// The four volumes of the mixer.
enum class VolumeType : std::int32_t { Master = 0, Bgm = 1, Jingle = 2, Se = 3 };
ENGINE_ENUM(VolumeType, Master, Bgm, Jingle, Se)

}  // namespace Tamsine::Audio

#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Audio {

// The sound groups a request names.
enum class AudioGroup : std::int32_t { Unknown = 0, Bgm = 1, Se = 2, Jingle = 3 };
ENGINE_ENUM(AudioGroup, Unknown, Bgm, Se, Jingle)

}  // namespace Tamsine::Audio

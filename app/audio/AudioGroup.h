#pragma once

#include "engine/core/EnumInfo.h"

namespace Tamsine::Audio {

// The sound groups of the audio player.
enum class AudioGroup { Unknown = 0, Bgm = 1, Se = 2, Jingle = 3 };
ENGINE_ENUM(AudioGroup, Unknown, Bgm, Se, Jingle)

}  // namespace Tamsine::Audio

#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::SceneManagement {

// What the app tells its scenes when focus changes; FocusImmediately means the absence was short.
enum class AppFocusType : std::int32_t { Focus = 0, FocusImmediately = 1, Unfocus = 2 };
ENGINE_ENUM(AppFocusType, Focus, FocusImmediately, Unfocus)

}  // namespace Brivel::SceneManagement

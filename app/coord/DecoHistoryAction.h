#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Coord {

// What a decoration undo step did.
enum class DecoHistoryAction : std::int32_t { Add = 0, Move = 1, Change = 2, Remove = 3, Clear = 4, ReplaceAvatar = 5 };
ENGINE_ENUM(DecoHistoryAction, Add, Move, Change, Remove, Clear, ReplaceAvatar);

}  // namespace Tamsine::Coord

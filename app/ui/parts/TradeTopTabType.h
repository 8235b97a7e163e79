#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::UI {

// The tabs of the trade top screen, apart from the screen so that the tab bar of the UI kit can
// name them.
enum class TradeTopTabType : std::int32_t { Search = 0, Listing = 1, History = 2 };
ENGINE_ENUM(TradeTopTabType, Search, Listing, History)

}  // namespace Tamsine::UI

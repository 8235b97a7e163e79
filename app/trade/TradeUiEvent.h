#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Trade {

// What the trade top screen and its tabs ask of the trade presenter.
enum class TradeUiEvent : std::int32_t { None = 0, OpenListing = 1, OpenFilter = 2 };
ENGINE_ENUM(TradeUiEvent, None, OpenListing, OpenFilter)

}  // namespace Tamsine::Trade

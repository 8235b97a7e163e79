#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::UI {

// The trade top screen. So far only its tabs: the screen itself comes with the trade feature.
class TradeTopView {
public:
    enum class TabType : std::int32_t { Search = 0, Listing = 1, History = 2 };
    ENGINE_ENUM_IN_CLASS(TabType, Search, Listing, History)
};

}  // namespace Tamsine::UI

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/parts/TradeTopTabType.h"
#include "app/ui/parts/LabelTabSelector.h"

namespace Tamsine::UI {

// The trade top screen's tabs: labels, the history count and the listing badge.
class TradeTopTabSelector : public LabelTabSelector {
public:
    using TabType = TradeTopTabType;

    void Setup(Engine::Rx::ReadOnlyReactiveProperty<TabType> selected, SelectHandler<TabType> onSelectTab,
               const std::vector<std::pair<TabType, std::string>>& useTypes,
               Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> historyCount,
               Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> listingCount);
};

}  // namespace Tamsine::UI

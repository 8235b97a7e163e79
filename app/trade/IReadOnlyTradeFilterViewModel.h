#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::Trade {

// How the search is narrowed besides its direction.
enum class TradeFilterType : std::int32_t { All = 0, OnlyExistWishList = 1, SelectedItem = 2 };
ENGINE_ENUM(TradeFilterType, All, OnlyExistWishList, SelectedItem)

// The chosen items. Never changed in place: every change sets a new list, so filters may share one.
using TradeFilterItemList = std::shared_ptr<const std::vector<std::shared_ptr<const Proto::IItemMasterData>>>;

// What the filter screen sees of a filter.
class IReadOnlyTradeFilterViewModel {
public:
    virtual ~IReadOnlyTradeFilterViewModel() = default;

    virtual Engine::Rx::ReadOnlyReactiveProperty<bool> IsAsc() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<TradeFilterType> FilterType() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<TradeFilterItemList> SelectedItems() const = 0;
    // False only for chosen items with none chosen.
    virtual bool CanSearch() const = 0;
};

}  // namespace Tamsine::Trade

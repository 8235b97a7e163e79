/*
 * Keeps three observable search settings and derives two answers from them: whether a search can
 * run, and whether anything differs from the defaults. ChangedOfFilter is the one rule behind both
 * IsChanged and the stream of IsChangedFromDefaultValue, so a change to it reaches both.
 */
#include "app/trade/TradeFilterViewModel.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Operators.h"

namespace Tamsine::Trade {

namespace {

TradeFilterItemList EmptyListOfFilter() {
    return std::make_shared<const std::vector<std::shared_ptr<const Proto::IItemMasterData>>>();
}

bool ChangedOfFilter(bool isAsc, TradeFilterType type, const TradeFilterItemList& items) {
    return isAsc || type != TradeFilterType::All || (items && !items->empty());
}

}  // namespace

TradeFilterViewModel::TradeFilterViewModel() : TradeFilterViewModel(false, TradeFilterType::All, EmptyListOfFilter()) {}

// Inside the parentheses selectedItems is the parameter, not the member; it is tested for null
// before it is moved from.
TradeFilterViewModel::TradeFilterViewModel(bool isAsc, TradeFilterType filterType, TradeFilterItemList selectedItems)
    : isAsc(isAsc),
      filterType(filterType),
      selectedItems(selectedItems ? std::move(selectedItems) : EmptyListOfFilter()) {}

TradeFilterViewModel::TradeFilterViewModel(const IReadOnlyTradeFilterViewModel& source)
    : TradeFilterViewModel(source.IsAsc().Value(), source.FilterType().Value(), source.SelectedItems().Value()) {}

TradeFilterViewModel::~TradeFilterViewModel() = default;

// Blocks one case: SelectedItem with no item chosen. With All an empty list is fine.
bool TradeFilterViewModel::CanSearch() const {
    const auto& items = selectedItems.Value();
    return !(filterType.Value() == TradeFilterType::SelectedItem && (!items || items->empty()));
}

void TradeFilterViewModel::SetSelectedItems(TradeFilterItemList value) {
    selectedItems.SetValue(value ? std::move(value) : EmptyListOfFilter());
}

bool TradeFilterViewModel::IsChanged() const {
    return ChangedOfFilter(isAsc.Value(), filterType.Value(), selectedItems.Value());
}

Engine::Rx::Observable<bool> TradeFilterViewModel::IsChangedFromDefaultValue() const {
    // The first join pairs direction and restriction in a tuple, the second adds the list.
    // ClearAll sets the three one by one, so subscribers can get answers from half-cleared
    // settings: with SelectedItem set, resetting the direction still yields true.
    return isAsc.AsObservable().CombineLatest(filterType.AsObservable()).CombineLatest(
        selectedItems.AsObservable(),
        [](const std::tuple<bool, TradeFilterType>& head, const TradeFilterItemList& items) {
            return ChangedOfFilter(std::get<0>(head), std::get<1>(head), items);
        });
}

void TradeFilterViewModel::ClearAll() {
    isAsc.SetValue(false);
    filterType.SetValue(TradeFilterType::All);
    selectedItems.SetValue(EmptyListOfFilter());
}

void TradeFilterViewModel::Dispose() {
    isAsc.Dispose();
    filterType.Dispose();
    selectedItems.Dispose();
}

}  // namespace Tamsine::Trade

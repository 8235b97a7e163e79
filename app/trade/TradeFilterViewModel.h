#pragma once

#include "app/trade/IReadOnlyTradeFilterViewModel.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::Trade {

// The settings of the listing search: direction, restriction and chosen items. Each publishes only
// when it changes (a new list object always counts as a change). Main thread.
class TradeFilterViewModel final : public IReadOnlyTradeFilterViewModel {
public:
    using TradeFilterType = Trade::TradeFilterType;

    // Descending, no restriction, no items.
    TradeFilterViewModel();
    TradeFilterViewModel(bool isAsc, TradeFilterType filterType, TradeFilterItemList selectedItems);
    // The source's current values; the list object is shared.
    explicit TradeFilterViewModel(const IReadOnlyTradeFilterViewModel& source);
    // As from the interface: new settings with the source's values.
    TradeFilterViewModel(const TradeFilterViewModel& source)
        : TradeFilterViewModel(static_cast<const IReadOnlyTradeFilterViewModel&>(source)) {}
    TradeFilterViewModel& operator=(const TradeFilterViewModel&) = delete;
    ~TradeFilterViewModel() override;

    Engine::Rx::ReadOnlyReactiveProperty<bool> IsAsc() const override { return isAsc; }
    Engine::Rx::ReadOnlyReactiveProperty<TradeFilterType> FilterType() const override { return filterType; }
    Engine::Rx::ReadOnlyReactiveProperty<TradeFilterItemList> SelectedItems() const override { return selectedItems; }
    bool CanSearch() const override;

    void SetAsc(bool value) { isAsc.SetValue(value); }
    void SetFilterType(TradeFilterType value) { filterType.SetValue(value); }
    // A null list is taken as an empty one.
    void SetSelectedItems(TradeFilterItemList value);

    // Whether anything differs from the defaults: the current answer first, then one after each
    // change of a setting. A new stream on every call.
    Engine::Rx::Observable<bool> IsChangedFromDefaultValue() const;
    bool IsChanged() const;

    // Descending, no restriction, a new empty list, in that order.
    void ClearAll();
    // Completes every subscriber of the three settings.
    void Dispose();

private:
    Engine::Rx::ReactiveProperty<bool> isAsc;
    Engine::Rx::ReactiveProperty<TradeFilterType> filterType;
    Engine::Rx::ReactiveProperty<TradeFilterItemList> selectedItems;
};

}  // namespace Tamsine::Trade

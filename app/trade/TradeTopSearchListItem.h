#pragma once

#include <cstdint>
#include <memory>

#include "app/trade/TradeTopSearchViewModel.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

// One row of the trade search list. So far only its row record: the cell comes with the search tab's screen.
class TradeTopSearchListItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::shared_ptr<const Trade::TradeTopSearchViewModel> viewModel, bool isTargetSelf)
            : AsyncListItemData(id), viewModel(std::move(viewModel)), isTargetSelf(isTargetSelf) {}

        const std::shared_ptr<const Trade::TradeTopSearchViewModel> viewModel;
        // The listing names the signed-in user as its one allowed trader.
        const bool isTargetSelf;
    };
};

}  // namespace Tamsine::UI

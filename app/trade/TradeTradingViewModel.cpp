/*
 * Copies a search row and its fee into a trading flow that starts with no item chosen, then works
 * out from the current step and choice whether the flow may move on.
 */
#include "app/trade/TradeTradingViewModel.h"

#include <memory>

#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeWishItemInfo.h"

namespace Tamsine::Trade {

TradeTradingViewModel::TradeTradingViewModel(const TradeTopSearchViewModel& topSearchViewModel, std::int32_t tradingFee)
    : tradeId(topSearchViewModel.tradeId),
      listedItemMasterData(topSearchViewModel.listedItemMasterData),
      isWishListedItem(topSearchViewModel.isWishListedItem),
      listingTargetType(topSearchViewModel.listingTargetType),
      targetUserProfile(topSearchViewModel.targetUserProfile),
      listingUserProfile(topSearchViewModel.listingUserProfile),
      expireAt(topSearchViewModel.expireAt),
      tradingFee(tradingFee) {
    // Each wanted item gets its own shared object, so the flow's list does not point into the
    // row's list.
    wishItemMasterDataList.reserve(topSearchViewModel.wishItemMasterDataList.size());
    for (const TradeWishItemInfo& info : topSearchViewModel.wishItemMasterDataList)
        wishItemMasterDataList.push_back(std::make_shared<const TradeWishItemInfo>(info));
}

TradeTradingViewModel::~TradeTradingViewModel() = default;

bool TradeTradingViewModel::CanNext() const {
    switch (tradeStep.Value()) {
        case TradeStepType::SelectItem:
            // An empty id means nothing is chosen, so clearing the choice also closes Next.
            return !selectedItemId.Value().empty();
        case TradeStepType::Confirm:
            // The fee is not weighed here, so true does not mean that the user can pay.
            return true;
        default:
            return false;
    }
}

void TradeTradingViewModel::Dispose() {
    tradeStep.Dispose();
    selectedItemId.Dispose();
}

}  // namespace Tamsine::Trade

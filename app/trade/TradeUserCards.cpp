/*
 * Joins a user summary or an item id with the signed-in user's own models to build the objects
 * that trades show. Optional models may be null, and the result then carries less instead of
 * failing. A wanted item is put together from three independent lookups, one of which is the owned
 * count that can also be asked for alone.
 */
#include "app/trade/TradeUserCards.h"

#include <utility>

#include "app/master/IItemMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/user/AvatarData.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"

namespace Tamsine::Trade {

std::shared_ptr<const ClientUser::IReadOnlyClientUserModel> MakeTradeUserCard(const pb::UserProfileSummary* summary,
                                                                              const std::string& selfMid,
                                                                              UserFollowModel* userFollowModel,
                                                                              UserFanModel* userFanModel) {
    if (!summary || !userFanModel) return nullptr;
    // Both toggles stay null without a follow model or when the summary has no mid, and the card
    // is still built with them.
    std::shared_ptr<IToggleModel> following;
    std::shared_ptr<IToggleModel> followed;
    if (userFollowModel && !summary->mid().empty()) {
        following = userFollowModel->AddFollowingInfo(summary->mid(), summary->follow_relation());
        followed = userFollowModel->AddFollowedInfo(summary->mid(), summary->follow_relation());
    }
    // Without the empty check, a summary with no mid would count as the user's own card whenever
    // selfMid is empty too.
    const bool isSelf = !selfMid.empty() && summary->mid() == selfMid;
    return std::make_shared<ClientUser::ClientUserModel>(*summary, userFanModel, std::move(following),
                                                         std::move(followed), isSelf);
}

std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> TradeOwnedCountOf(IReadOnlyInventoryModel* inventory,
                                                                                     const std::string& itemId) {
    if (!inventory) return std::nullopt;
    const auto entry = inventory->GetOrDefault(itemId);
    // No entry gives no count at all, which differs from an entry whose count is 0.
    if (!entry) return std::nullopt;
    return Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>(entry->Count);
}

std::shared_ptr<const TradeWishItemInfo> MakeTradeWishItem(const std::string& itemId, const Master::IItemMaster* itemMaster,
                                                           IReadOnlyInventoryModel* inventory,
                                                           const ClientUser::IReadOnlyClientUserAvatarModel* avatars) {
    // Each missing source has its own fallback: a null item, no owned count, or 0 worn. With all
    // three missing, CanTrade is false.
    return std::make_shared<const TradeWishItemInfo>(itemMaster ? itemMaster->GetOrDefault(itemId) : nullptr,
                                                     TradeOwnedCountOf(inventory, itemId),
                                                     avatars ? avatars->GetEquippedItemCount(itemId) : 0);
}

}  // namespace Tamsine::Trade

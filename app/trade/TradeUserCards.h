#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "proto/profile.pb.h"

namespace Tamsine {
class IReadOnlyInventoryModel;
class UserFanModel;
class UserFollowModel;
namespace ClientUser {
class IReadOnlyClientUserModel;
class IReadOnlyClientUserAvatarModel;
}  // namespace ClientUser
namespace Master {
class IItemMaster;
}
}  // namespace Tamsine

namespace Tamsine::Trade {

class TradeWishItemInfo;

// The card of a user a trade names: whether it is the signed-in user, the follow toggles set from
// the summary's relation, and the fan-club state. Null without a summary or a fan model.
std::shared_ptr<const ClientUser::IReadOnlyClientUserModel> MakeTradeUserCard(const pb::UserProfileSummary* summary,
                                                                              const std::string& selfMid,
                                                                              UserFollowModel* userFollowModel,
                                                                              UserFanModel* userFanModel);

// The owned count of an item as the inventory keeps it; none without an inventory or an entry.
std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> TradeOwnedCountOf(IReadOnlyInventoryModel* inventory,
                                                                                     const std::string& itemId);

// A wanted item of a trade: its master row, the owned count and how many the user's avatars wear.
std::shared_ptr<const TradeWishItemInfo> MakeTradeWishItem(const std::string& itemId, const Master::IItemMaster* itemMaster,
                                                           IReadOnlyInventoryModel* inventory,
                                                           const ClientUser::IReadOnlyClientUserAvatarModel* avatars);

}  // namespace Tamsine::Trade

#include "app/trade/TradeModel.h"

#include <utility>

namespace Tamsine::Trade {

TradeModel::TradeModel(const Master::IItemMaster* itemMaster, ClientFactory getClient, UserInventoryModel* inventory,
                       User::UserWalletModel* wallet, const User::IReadOnlyAccount* account, UserFollowModel* follow,
                       UserWishModel* wish, UserFanModel* fan,
                       const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar)
    : itemMaster(itemMaster),
      getClient(std::move(getClient)),
      inventory(inventory),
      wallet(wallet),
      account(account),
      follow(follow),
      wish(wish),
      fan(fan),
      ownAvatar(ownAvatar) {}

}  // namespace Tamsine::Trade

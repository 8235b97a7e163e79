#include "app/itemshop/Model.h"

#include <utility>

namespace Tamsine::ItemShop {

Model::Model(ClientFactory getClient, const Master::IItemMaster* itemMaster,
             const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar, const Master::IBannedGiphyMaster* bannedGiphy,
             UserInventoryModel* inventory, UserWishModel* wish, User::UserWalletModel* wallet,
             User::UserTicketModel* ticket, User::UserActivityModel* activity, Tutorial::ShopTutorialModel* tutorial,
             MessageAction onMessage)
    : getClient(std::move(getClient)),
      itemMaster(itemMaster),
      ownAvatar(ownAvatar),
      bannedGiphy(bannedGiphy),
      inventory(inventory),
      wish(wish),
      wallet(wallet),
      ticket(ticket),
      activity(activity),
      tutorial(tutorial),
      onMessage(std::move(onMessage)) {}

Engine::Task<void> Model::LoadListAsync() {
    if (!disposed) {
        shopIds.clear();
        ++loadCount;
    }
    return Engine::Tasks::CompletedTask();
}

void Model::ShowMessage(const std::string& text) const {
    if (!disposed && onMessage) onMessage(text);
}

void Model::Dispose() {
    disposed = true;
    shopIds.clear();
}

}  // namespace Tamsine::ItemShop

#include "app/present/Model.h"

#include <utility>

namespace Tamsine::Present {

Model::Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, const Master::ISettingMaster* setting,
             UserInventoryModel* inventory, User::UserWalletModel* wallet,
             const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar)
    : getClient(std::move(getClient)),
      itemMaster(itemMaster),
      setting(setting),
      inventory(inventory),
      wallet(wallet),
      ownAvatar(ownAvatar) {}

}  // namespace Tamsine::Present

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/coord/IAvatarInventory.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserInventoryModel;
class UserWishModel;
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Master {
class IItemMaster;
}
}  // namespace Tamsine

namespace Tamsine::Inventory {

// The item lists behind the inventory and wish-list screens: the owned items of the open
// inventory, and the wished items of the user whose wish list is open. Main thread.
class Model final : public IAvatarInventory {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The pointers are borrowed and must outlive the model; any may be null (the avatar model before
    // the own profile is known).
    Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, UserInventoryModel* inventory,
          UserWishModel* wish, const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Owned copies from the user's inventory, worn ones over the user's avatars.
    std::int32_t GetInventoryItemCount(std::string_view itemId) const override;
    std::int32_t GetAvatarEquippedCount(std::string_view itemId) const override;
    bool IsInitItem(std::string_view itemId) const override;

    // Fills the owned list from the user's inventory: the items held now (count above 0), in the
    // order the inventory holds them, less those whose id is in `excludeIds`.
    void LoadOwnedItems(const std::vector<std::string>& excludeIds = {});
    // Starts the wish list of `mid` empty; its rows come from the server with the wish-list screen.
    void ResetWishItems(const std::string& mid);

    const std::vector<std::string>& OwnedItemIds() const { return ownedItemIds; }
    const std::vector<std::string>& WishItemIds() const { return wishItemIds; }
    // The user whose wish list the model holds; empty when none.
    const std::string& WishListMid() const { return wishListMid; }

    const Master::IItemMaster* ItemMaster() const { return itemMaster; }
    const ClientUser::IReadOnlyClientUserAvatarModel* OwnAvatar() const { return ownAvatar; }

    // Empties both lists; the model may be filled again.
    void Dispose();

private:
    ClientFactory getClient;
    const Master::IItemMaster* itemMaster;
    UserInventoryModel* inventory;
    UserWishModel* wish;
    const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar;
    std::vector<std::string> ownedItemIds;
    std::vector<std::string> wishItemIds;
    std::string wishListMid;
};

}  // namespace Tamsine::Inventory

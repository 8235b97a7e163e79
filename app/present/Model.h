#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/coord/IAvatarInventory.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserInventoryModel;
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Master {
class IItemMaster;
class ISettingMaster;
}  // namespace Master
namespace User {
class UserWalletModel;
}
}  // namespace Tamsine

namespace Tamsine::Present {

// What the present screens share: the masters and the signed-in user's items and wallet. Main
// thread.
class Model final : public IAvatarInventory {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The pointers are borrowed and must outlive the model; any may be null (the avatar model before
    // the own profile is known).
    Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, const Master::ISettingMaster* setting,
          UserInventoryModel* inventory, User::UserWalletModel* wallet,
          const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Owned copies from the user's inventory, worn ones over the user's avatars.
    std::int32_t GetInventoryItemCount(std::string_view itemId) const override;
    std::int32_t GetAvatarEquippedCount(std::string_view itemId) const override;
    bool IsInitItem(std::string_view itemId) const override;

    bool IsDisposed() const { return disposed; }
    void Dispose() { disposed = true; }

private:
    ClientFactory getClient;
    const Master::IItemMaster* itemMaster;
    const Master::ISettingMaster* setting;
    UserInventoryModel* inventory;
    User::UserWalletModel* wallet;
    const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar;
    bool disposed = false;
};

}  // namespace Tamsine::Present

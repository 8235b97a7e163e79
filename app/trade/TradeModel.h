#pragma once

#include <functional>
#include <memory>

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserFanModel;
class UserFollowModel;
class UserInventoryModel;
class UserWishModel;
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Master {
class IItemMaster;
}
namespace User {
class IReadOnlyAccount;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Trade {

// What the trade screens share: the signed-in user's items, wallet and social parts. Main thread.
class TradeModel {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The pointers are borrowed and must outlive the model; any may be null (the avatar model before
    // the own profile is known).
    TradeModel(const Master::IItemMaster* itemMaster, ClientFactory getClient, UserInventoryModel* inventory,
               User::UserWalletModel* wallet, const User::IReadOnlyAccount* account, UserFollowModel* follow,
               UserWishModel* wish, UserFanModel* fan, const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar);
    TradeModel(const TradeModel&) = delete;
    TradeModel& operator=(const TradeModel&) = delete;

    const User::IReadOnlyAccount* Account() const { return account; }
    bool IsDisposed() const { return disposed; }

    void Dispose() { disposed = true; }

private:
    const Master::IItemMaster* itemMaster;
    ClientFactory getClient;
    UserInventoryModel* inventory;
    User::UserWalletModel* wallet;
    const User::IReadOnlyAccount* account;
    UserFollowModel* follow;
    UserWishModel* wish;
    UserFanModel* fan;
    const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar;
    bool disposed = false;
};

}  // namespace Tamsine::Trade

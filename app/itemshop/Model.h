#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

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
class IBannedGiphyMaster;
class IItemMaster;
}  // namespace Master
namespace Tutorial {
class ShopTutorialModel;
}
namespace User {
class UserActivityModel;
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::ItemShop {

// The item shops' data: the shop list and what the shop screens share. Short failure texts go to
// the message action. Main thread.
class Model {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using MessageAction = std::function<void(const std::string&)>;

    // The pointers are borrowed and must outlive the model; any may be null (the avatar model before
    // the own profile is known).
    Model(ClientFactory getClient, const Master::IItemMaster* itemMaster,
          const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar, const Master::IBannedGiphyMaster* bannedGiphy,
          UserInventoryModel* inventory, UserWishModel* wish, User::UserWalletModel* wallet,
          User::UserTicketModel* ticket, User::UserActivityModel* activity, Tutorial::ShopTutorialModel* tutorial,
          MessageAction onMessage);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reloads the shop list; the list starts again from nothing.
    Engine::Task<void> LoadListAsync();
    // The shop ids of the list as last loaded.
    const std::vector<std::string>& ShopIds() const { return shopIds; }
    // How many times the list was loaded.
    int LoadCount() const { return loadCount; }

    // Publishes a short text through the message action.
    void ShowMessage(const std::string& text) const;

    Tutorial::ShopTutorialModel* TutorialModel() const { return tutorial; }

    // Empties the list; later messages are dropped.
    void Dispose();

private:
    ClientFactory getClient;
    const Master::IItemMaster* itemMaster;
    const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar;
    const Master::IBannedGiphyMaster* bannedGiphy;
    UserInventoryModel* inventory;
    UserWishModel* wish;
    User::UserWalletModel* wallet;
    User::UserTicketModel* ticket;
    User::UserActivityModel* activity;
    Tutorial::ShopTutorialModel* tutorial;
    MessageAction onMessage;
    std::vector<std::string> shopIds;
    int loadCount = 0;
    bool disposed = false;
};

}  // namespace Tamsine::ItemShop

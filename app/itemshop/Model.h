#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/itemshop/ItemClosedShopModel.h"
#include "app/itemshop/ItemShopNetWork.h"
#include "app/itemshop/LikeToggleFactory.h"
#include "app/itemshop/ListData.h"
#include "app/user/UserItemData.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/Task.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"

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

class DetailData;

// The item shop's data and actions: the open shops, the details opened so far, the draws paid
// with diamonds or tickets, the choice tickets and the spin-gauge rewards. Every effect of a draw
// on the user goes through the user models. Main thread.
class Model {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using MessageAction = std::function<void(const std::string&)>;
    using Shops = std::vector<std::shared_ptr<ListData>>;
    using DetailResult = pb::GetShopDetailResponse::ResultType;
    using PurchaseResult = pb::ShopPurchaseResponse::ResultType;
    using RewardResult = pb::ReceiveShopSpinGaugeRewardResponse::ResultType;
    // The drawn records, one group per slot; none when the draw did not happen.
    using Draw = std::pair<std::optional<std::vector<UserItemDataGroup>>, PurchaseResult>;
    using Reward = std::pair<std::optional<UserItemChange>, RewardResult>;

    // At most this many shops of a list are kept; the rest is dropped with one warning.
    static constexpr int MaxShopsOfList = 200;

    // The pointers are borrowed and must outlive the model; any may be null (the avatar model before
    // the own profile is known), and what needs a missing one answers as if the call failed.
    // onMessage receives the like toggles' failure texts.
    Model(ClientFactory getClient, const Master::IItemMaster* itemMaster,
          const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar, const Master::IBannedGiphyMaster* bannedGiphy,
          UserInventoryModel* inventory, UserWishModel* wish, User::UserWalletModel* wallet,
          User::UserTicketModel* ticket, User::UserActivityModel* activity, Tutorial::ShopTutorialModel* tutorial,
          MessageAction onMessage);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<Shops> ShopList() const { return shopList; }
    // The last list said ended shops exist; false while a list loads.
    bool ExsistClosedShop() const { return exsistClosedShop; }
    ItemClosedShopModel& ClosedShopModel() { return closedShopModel; }
    Tutorial::ShopTutorialModel* TutorialModel() const { return tutorial; }

    // Loads the open shops and marks the shop notification badge read. Nothing while a list loads.
    Engine::Task<void> LoadListAsync();
    // The cached detail unless force, else a fresh one that takes its place in the cache.
    Engine::Task<std::pair<DetailResult, std::shared_ptr<DetailData>>> LoadGachaDetailAsync(std::string shopId,
                                                                                            bool force);
    std::shared_ptr<DetailData> GetShopDetail(const std::string& shopId) const;
    // A detail of the shop is cached and one of its items is wished.
    bool HasWishItems(const std::string& shopId) const;

    Engine::Task<Draw> SpinGachaByPrimaryCoin(std::string shopId, std::string saleId, std::int32_t price);
    // Refused without a call when fewer than price tickets of the type are valid.
    Engine::Task<Draw> SpinGachaByTicket(std::string shopId, std::string saleId, pb::ShopTicketType::Enum ticketType,
                                         std::int32_t price);
    // Refused without a call when no ticket of the type is valid: EXPIRED_TICKET when the user has
    // some, INVALID_TICKET when none.
    Engine::Task<Draw> UseChoiceTicket(std::string shopId, std::string saleId, pb::ShopTicketType::Enum ticketType,
                                       std::string itemId, std::int32_t price);
    Engine::Task<Reward> ReceiveShopSpinBonus(std::string shopId, std::string itemId);

    // 0 without an avatar.
    std::int64_t GetCurrentUserAvatarId() const;
    // Each distinct item's wished flag; false for an item the wish list does not know.
    std::map<std::string, bool> GetWishInfos(const std::vector<UserItemChange>& items) const;

    // Publishes a short text through the message action.
    void ShowMessage(const std::string& text) const;

    // Details built by the model and not yet disposed, cached or held elsewhere.
    int LiveDetailCount() const;

    // Cancels the calls under way, disposes every detail still alive, the archive and the calls;
    // later operations answer as failures and messages are dropped.
    void Dispose();
    bool IsDisposed() const { return disposed; }

private:
    Engine::Task<Draw> SpinGachaInternalAsync(pb::ShopPurchaseRequest req);
    // Re-publishes the inventory's record of itemId on every place of the first slot holding it.
    void RefreshSlot(DetailData& detail, const std::string& itemId) const;

    // First: the like toggles' message sink holds it from construction on.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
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
    LikeToggleFactory likeToggleFactory;
    ItemShopNetWork itemShopNetWork;
    ItemClosedShopModel closedShopModel;
    bool isLoadingList = false;
    Engine::Rx::ReactiveProperty<Shops> shopList{Shops{}};
    // A replaced detail lives on while a screen or flow still holds it.
    std::map<std::string, std::shared_ptr<DetailData>> shopDetailCache;
    std::vector<std::weak_ptr<DetailData>> builtDetails;
    bool exsistClosedShop = false;
    Engine::CancellationTokenSource cts;
    bool disposed = false;
};

}  // namespace Tamsine::ItemShop

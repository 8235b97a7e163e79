#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/itemshop/DetailModelData.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/utility/IToggleModel.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/shop.pb.h"

namespace Tamsine {
class UserInventoryModel;
class UserWishModel;
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
}  // namespace Master
}  // namespace Tamsine

namespace Tamsine::ItemShop {

// One shop's detail as the detail screen shows it. The shop model changes it in place after draws
// and rewards: the sales, the badge, the items' records and the gauge. It owns its rows, slots,
// items and gauge; the item records and wish flags belong to the inventory and the wish list.
// Main thread only.
class DetailData {
public:
    // At most this many of each are kept from a reply; the rest is dropped with one warning.
    static constexpr int MaxRarityRows = 64;
    static constexpr int MaxSlots = 500;
    static constexpr int MaxItemsPerSlot = 4;
    static constexpr int MaxModelPosts = 20;

    // The inventory and the wish list must outlive the detail; the masters are read only here.
    // likeModel may be null. Counts below 0 read as 0.
    DetailData(std::string postId, const pb::ShopDetail& info, UserInventoryModel& inventoryModel,
               UserWishModel& wishModel, const Master::IItemMaster& itemMaster,
               const Master::IBannedGiphyMaster& bannedGiphyMaster, std::shared_ptr<IToggleModel> likeModel,
               std::int64_t likeCount, std::int64_t commentCount);
    ~DetailData();
    DetailData(const DetailData&) = delete;
    DetailData& operator=(const DetailData&) = delete;

    // The shop's end is set and has passed on the server clock.
    bool IsShopClosed() const;
    // Stops the owned count and the like count, and disposes the gauge. Repeats do nothing.
    void Dispose();
    bool IsDisposed() const { return disposed; }

    // The shop's first model post; its comments and likes hang on it.
    const std::string postId;
    const std::string shopId;
    const std::string shopName;
    const pb::ShopType shopType;
    // Milliseconds since 1970-01-01 UTC; endTime 0: no end.
    const std::int64_t startTime;
    const std::int64_t endTime;
    // Wire records have no ==: replace it with SetValueAndForceNotify.
    Engine::Rx::ReactiveProperty<pb::ShopBadge> badgeInfo;
    std::vector<pb::ShopSale> saleInfos;
    SpinGaugeBonusData spinGaugeBonusData;
    // Sent back when a spin-gauge reward is taken.
    const std::string scheduleId;
    const bool isGachaW;
    const std::vector<std::string> rentalItemIds;
    const std::int64_t rentalEndTime;
    // The model posts whose first picture could be read, in the server's order.
    const std::vector<DetailModelData> modelList;
    // The rows that keep at least one slot: avatar rows hold face and avatar items, room rows
    // scene items.
    const std::vector<ShopItemListData> avatarDataList;
    const std::vector<ShopItemListData> roomDataList;
    // Item places over both lists; a twin slot counts two.
    const std::int32_t allItemCount;
    // Item places whose item the user owns.
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> allOwnedItemCountRp() const { return allOwnedItemCount; }
    // The first model post's like toggle; may be null.
    const std::shared_ptr<IToggleModel> likeModel;
    // Follows the toggle's later changes: +1 on, -1 off (never below 0).
    Engine::Rx::ReactiveProperty<std::int64_t> likeCount;
    Engine::Rx::ReactiveProperty<std::int64_t> commentCount;

private:
    std::int32_t GetAllItemCount() const;
    static Engine::Rx::ReadOnlyReactiveProperty<bool> GetWishInfoModel(const std::string& itemId,
                                                                      UserWishModel& wishModel);

    Engine::Rx::ReactiveProperty<std::int32_t> allOwnedItemCount{0};
    Engine::CompositeDisposable disposables;
    bool disposed = false;
};

}  // namespace Tamsine::ItemShop

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/coord/IAvatarInventory.h"
#include "app/inventory/InventoryMode.h"
#include "app/ui/parts/Item.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"
#include "proto/useritem.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class IToggleModel;
class UserInventoryModel;
class UserItemData;
class UserWishModel;
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Filter {
class IFilter;
}
namespace Master {
class IItemMaster;
}
namespace UI {
class CoordListItemData;
}
}  // namespace Tamsine

namespace Tamsine::Inventory {

// The item lists behind the inventory and wish-list screens: the owned items of the open
// inventory, and the wished items of the user whose wish list is open. Main thread.
class Model final : public IAvatarInventory {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using ItemPtr = std::shared_ptr<UI::CoordListItemData>;
    using Items = std::vector<ItemPtr>;

    // At most this many ids of a wish-list reply are read: the list is another user's data.
    static constexpr int MaxWishReplyIds = 1000;

    // The pointers are borrowed and must outlive the model; any may be null (the avatar model before
    // the own profile is known).
    Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, UserInventoryModel* inventory,
          UserWishModel* wish, const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar);
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Set by the presenter before it loads: ChangeCategory filters and sorts the inventory only.
    InventoryMode Mode() const { return mode; }
    void SetMode(InventoryMode value) { mode = value; }
    // The category shown last; ITEM_CATEGORY_NONE for all.
    pb::ItemCategory CurrentCategory() const { return currentCategory; }

    // The rows of the user's owned items (held now): display categories only, no place kinds, items
    // the master does not know left out, ordered by id (the order equal items keep under the
    // filter's sort). Each row shows a count (none for initial items) and a wish mark. A wish list
    // still loading then changes nothing.
    void LoadInventory();
    // The wish list of `mid` (sent as given) in the server's order, less `excludeIds`; each listed
    // item's shared wish flag becomes true, and each row shows a live wish toggle. True on success.
    // A failed or cancelled load empties the list and forgets the last reply, so that no earlier
    // list (maybe another user's) shows under the new title; a load overtaken by a later one answers
    // false and changes nothing. A load equal to a running one (same mid and flag) joins it.
    Engine::Task<bool> LoadWishList(std::string mid, bool excludeAcquired,
                                    std::optional<std::vector<std::string>> excludeIds,
                                    Engine::CancellationToken cancellation);
    // Rows for the last reply's acquired items, their wish flags set false; none without a reply.
    std::optional<Items> AcquiredList();
    // Rebuilds the shown rows: the loaded rows of `category` (all for ITEM_CATEGORY_NONE); in the
    // inventory filtered and sorted by `filter`, and marked in use when `isShowAvatarInUseLabel`.
    void ChangeCategory(pb::ItemCategory category, const Filter::IFilter& filter, bool isShowAvatarInUseLabel);

    // Null for an index outside the shown rows.
    ItemPtr GetData(int index) const;
    int GetCount() const;
    const Items& DisplayItems() const { return displayItems; }
    // The loaded rows (after excludeIds); 0 before the first load.
    int GetWishCount() const;
    // The server's limit from the last reply; 0 without one.
    int GetMaxWishCount() const;
    // The shared wish toggle of an item; null when it has none.
    std::shared_ptr<IToggleModel> GetWishInfoModel(const std::string& itemId) const;
    // A row of an item the master knows, its shared wish flag set to `isWish` without a request;
    // shows Bg with the two options. Null for an unknown item.
    ItemPtr CreateWishItemData(const std::string& itemId, bool isWish, ItemShow countOption, ItemShow wishOption);

    // Owned copies from the user's inventory (0 when not owned), worn ones over the user's avatars.
    std::int32_t GetInventoryItemCount(std::string_view itemId) const override;
    std::int32_t GetAvatarEquippedCount(std::string_view itemId) const override;
    bool IsInitItem(std::string_view itemId) const override;

    // The id lists the presenter reads until it shows the rows above.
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

    // Empties every list and forgets the last reply; the model may be filled again.
    void Dispose();

private:
    // The user's owned entries by item id, built once per list.
    using OwnedIndex = std::unordered_map<std::string, std::shared_ptr<UserItemData>>;
    OwnedIndex OwnedById() const;
    ItemPtr CreateRow(const std::string& itemId, const OwnedIndex& owned, bool isWish, ItemShow countOption,
                      ItemShow wishOption);

    ClientFactory getClient;
    const Master::IItemMaster* itemMaster;
    UserInventoryModel* inventory;
    UserWishModel* wish;
    const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar;
    std::vector<std::string> ownedItemIds;
    std::vector<std::string> wishItemIds;
    std::string wishListMid;
    InventoryMode mode = InventoryMode::Inventory;
    pb::ItemCategory currentCategory = pb::ITEM_CATEGORY_NONE;
    std::optional<Items> allItems;
    std::optional<pb::GetWishListResponse> wishListData;
    Items displayItems;
    // Counts the wish-list loads: only the latest one may change the lists.
    std::uint64_t wishLoadGeneration = 0;
    // A load on the wire. The client refuses an equal request while one runs, so a repeated load
    // joins the running one instead: it takes the newer generation, exclusions and cancellation,
    // and every joiner gets its answer.
    struct WishLoad {
        std::uint64_t generation = 0;
        std::optional<std::vector<std::string>> excludeIds;
        Engine::CancellationToken cancellation;
        std::vector<Engine::TaskCompletionSource<bool>> joiners;
    };
    std::map<std::pair<std::string, bool>, std::shared_ptr<WishLoad>> runningWishLoads;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Inventory

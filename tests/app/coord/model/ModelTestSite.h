/*
 * Gives model tests a small world whose contents they choose: rows in a master, a predictable
 * filter, owned items, avatars and a database. A test fills a ModelSite through master.Add, Own
 * and SetAvatars and then calls Build, which wires those members into a new model. The site has to
 * outlive each model built from it. TableFilter is not wired in by Build; a test passes it where
 * it is needed and can then read what it was given.
 */
#pragma once

// What the outfit model's list, equip and history tests stand on: an item master of chosen rows,
// a small table filter, the user's inventory and avatars, and a local database in a temporary
// folder.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/Model.h"
#include "app/filter/IFilter.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/user/UserProfileModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "tests/support/RowItemMaster.h"

namespace ModelTesting {

// Rows by id, with the fields the lists read.
class TableItemMaster final : public TestSupport::RowItemMaster {
public:
    // The start time is the same for every row, so it cannot influence an order. The theme order
    // is used only together with a theme id; without one the row has no theme entry at all.
    void Add(const std::string& id, pb::ItemCategory category, bool isInit = false,
             pb::ItemRarity::Enum rarity = pb::ItemRarity::N, const std::string& themeId = "",
             std::int32_t themeOrder = 0) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_category(category);
        data.set_is_init_item(isInit);
        data.set_rarity(rarity);
        data.set_started_time(1000);
        if (!themeId.empty()) {
            auto* theme = data.add_theme_infos();
            theme->set_theme_id(themeId);
            theme->set_theme_order(themeOrder);
        }
        Put(std::move(data));
    }
};

// Hides the ids in `hidden`; sorts the first ids, then the new ids, then the rest by id. Keeps
// what it was given for the checks.
class TableFilter final : public Tamsine::Filter::IFilter {
public:
    // Keeps the incoming order, so a test can check filtering apart from sorting.
    Items ExecuteFilter(const Items& items) const override {
        Items kept;
        for (const auto& item : items)
            if (!hidden.contains(item->ItemId())) kept.push_back(item);
        return kept;
    }
    // Ranks each id and breaks ties by the id itself. With first ids c and a, new id b and items
    // a, b, c, d, the ranks are 1, 1000, 0 and 2000, which gives c, a, b, d. This holds for fewer
    // than 1000 first ids.
    Items ExecuteSort(const Items& items, const std::vector<std::string>* newGetItemIds,
                      const std::vector<std::string>* firstItemIds) const override {
        lastNewIds = newGetItemIds ? *newGetItemIds : std::vector<std::string>{};
        // Null and empty stay distinct for the first ids, so a test can tell whether a list was
        // passed. For the new ids both become an empty list.
        lastFirstIds = firstItemIds ? std::optional(*firstItemIds) : std::nullopt;
        const auto rank = [&](const std::string& id) {
            const auto in = [&](const std::vector<std::string>* list) {
                return list && std::find(list->begin(), list->end(), id) != list->end();
            };
            // Checked before the new ids, so an id in both lists keeps its place among the first
            // ones.
            if (in(firstItemIds))
                return static_cast<int>(std::find(firstItemIds->begin(), firstItemIds->end(), id) - firstItemIds->begin());
            return in(newGetItemIds) ? 1000 : 2000;
        };
        Items sorted = items;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
            const int ra = rank(a->ItemId()), rb = rank(b->ItemId());
            // Entries with equal ids compare as equal, and the stable sort leaves them in their
            // given order.
            return ra != rb ? ra < rb : a->ItemId() < b->ItemId();
        });
        return sorted;
    }
    std::vector<Tamsine::Filter::ThemeSortKey> ExecuteThemeSort(
        const std::vector<Tamsine::Filter::ThemeSortKey>& themes) const override {
        return themes;
    }

    std::set<std::string> hidden;
    // Mutable because the sort that records them is const. Each sort overwrites the values of the
    // one before.
    mutable std::vector<std::string> lastNewIds;
    mutable std::optional<std::vector<std::string>> lastFirstIds;
};

// The services a model is built over, inside the test's own temporary paths and test clock.
// Avatars 41 and 42 are the user's; owned items are given by (id, count, acquisition time).
class ModelSite {
public:
    struct Owned {
        std::string id;
        int count = 1;
        std::int64_t acquired = 0;
    };
    struct Mode {
        std::string rentalShopId;
        std::vector<Tamsine::Coord::Model::RentalShopItem> rentalItems;
        std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> initShopData;
        Tamsine::Audio::AudioPlayer* audioPlayer = nullptr;
    };

    // The user name is fixed, so sites built one after another under the same paths open the same
    // stored data. Tests that need an empty store have to clear it.
    ModelSite() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("model-user");
        SetAvatars({{41, {}}, {42, {}}});
    }
    ~ModelSite() {
        // Closed by hand, before the time and version state it was opened under is reset.
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    // The user's avatars with the ids their stored outfits hold.
    void SetAvatars(const std::vector<std::pair<std::int64_t, std::vector<std::string>>>& list) {
        google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
        for (const auto& [id, items] : list) {
            pb::UserAvatarInfo* info = infos.Add();
            info->set_avatar_id(id);
            info->set_name("avatar " + std::to_string(id));
            for (const std::string& item : items) info->add_fashion_list()->set_id(item);
        }
        // Replaces the whole list instead of adding to it. Tests build a new model after a call to
        // see the change.
        avatars = Tamsine::ClientUser::ClientUserAvatarModel(infos, {});
    }
    // Feeds the inventory through a server reply message. Called before Build in the tests, so the
    // model starts with the items.
    void Own(const std::vector<Owned>& items) {
        pb::OwnedItemResponse reply;
        for (const Owned& item : items) {
            pb::OwnedItem* owned = reply.add_items();
            owned->set_id(item.id);
            owned->set_count(item.count);
            owned->set_acquisition_time(item.acquired);
        }
        inventory.UpdateOwnItems(reply);
    }
    // An overload and not a default argument, since Mode has a default member initializer and
    // cannot be built in a default argument inside the class that encloses it.
    std::unique_ptr<Tamsine::Coord::Model> Build() { return Build(Mode{}); }
    // Passes pointers to members of this site, so the site must not go away before the model.
    std::unique_ptr<Tamsine::Coord::Model> Build(const Mode& mode) {
        return std::make_unique<Tamsine::Coord::Model>(
            mode.audioPlayer, &master, nullptr, nullptr, &profile, nullptr, nullptr, avatars, inventory, &wishes, nullptr,
            nullptr, *db, nullptr, mode.rentalShopId, mode.rentalItems, Engine::DateTime(), mode.initShopData, nullptr);
    }

    TableItemMaster master;
    TableFilter filter;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    Tamsine::User::UserProfileModel profile;
    Tamsine::UserWishModel wishes;
    // The second callback reads the master through this site. The master is declared earlier and
    // so is still there when the inventory is destroyed.
    Tamsine::UserInventoryModel inventory{[] { return nullptr; }, [this](const std::string& id) {
                                              return master.GetOrDefault(id);
                                          }};
};

// The ids of a list, in order.
inline std::vector<std::string> Ids(const std::vector<std::shared_ptr<Tamsine::UI::CoordListItemData>>& items) {
    // Dereferences each entry, so the list must not hold null.
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->ItemId());
    return ids;
}

}  // namespace ModelTesting

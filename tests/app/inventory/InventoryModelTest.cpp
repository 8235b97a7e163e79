// The inventory model: the owned rows with their category rules, counts and id order under the
// filter's sort; another user's wish list from the local server with its exclusions, wish flags,
// acquired rows, counts and the failures that must not leave an earlier list behind; the in-use
// marks over the user's avatars.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/coord/model/CoordListItemData.h"
#include "app/filter/FilterModel.h"
#include "app/filter/IFilter.h"
#include "app/inventory/Model.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "engine/tasks/CancellationToken.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/SocialStore.h"
#include "proto/useritem.pb.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/RowItemMaster.h"

namespace InventoryModelTesting {
namespace {

using Json = nlohmann::json;
using Tamsine::ItemShow;
using Tamsine::Inventory::InventoryMode;
using Tamsine::Inventory::Model;
using Strings = std::vector<std::string>;

constexpr const char* WishListMethod = "/pb.UserItemService/GetWishList";
constexpr const char* Owner = "mid-owner";

// Keeps every row in its order: the model's own order shows through.
class PassThrough final : public Tamsine::Filter::IFilter {
public:
    Items ExecuteFilter(const Items& items) const override { return items; }
    Items ExecuteSort(const Items& items, const std::vector<std::string>*, const std::vector<std::string>*) const override {
        return items;
    }
    std::vector<Tamsine::Filter::ThemeSortKey> ExecuteThemeSort(
        const std::vector<Tamsine::Filter::ThemeSortKey>& themes) const override {
        return themes;
    }
};

// Drops every row: a list that still shows rows was never filtered.
class DropsAll final : public Tamsine::Filter::IFilter {
public:
    Items ExecuteFilter(const Items&) const override { return {}; }
    Items ExecuteSort(const Items& items, const std::vector<std::string>*, const std::vector<std::string>*) const override {
        return items;
    }
    std::vector<Tamsine::Filter::ThemeSortKey> ExecuteThemeSort(
        const std::vector<Tamsine::Filter::ThemeSortKey>& themes) const override {
        return themes;
    }
};

Strings IdsOf(const Model::Items& rows) {
    Strings ids;
    for (const auto& row : rows) ids.push_back(row->ItemId());
    return ids;
}

class InventoryModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        model = std::make_unique<Model>([this] { return session; }, &master, &inventory, &wishes, &avatars);
    }
    void TearDown() override {
        model.reset();
        UserServerFixture::TearDown();
    }

    void Put(const std::string& id, pb::ItemCategory category, pb::ItemRarity::Enum rarity = pb::ItemRarity::SR,
             bool init = false) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_category(category);
        row.set_rarity(rarity);
        row.set_is_init_item(init);
        master.Put(row);
    }
    // The user's own items, each acquired at the time given.
    void Own(const std::vector<std::tuple<std::string, int, std::int64_t>>& items) {
        pb::OwnedItemResponse reply;
        for (const auto& [id, count, acquired] : items) {
            auto* item = reply.add_items();
            item->set_id(id);
            item->set_count(count);
            item->set_acquisition_time(acquired);
        }
        inventory.UpdateOwnItems(reply);
    }
    void Wear(std::int64_t avatarId, const Strings& itemIds) {
        pb::UserAvatarInfo avatar;
        avatar.set_avatar_id(avatarId);
        for (const auto& id : itemIds) avatar.add_fashion_list()->set_id(id);
        avatars.RegisterAvatarFashion(avatar);
    }
    // The other user "mid-owner" wishes `wishes` in that order and owns `owned`; the wish cap is 100.
    void SeedOwner(const Strings& wished, const Strings& owned) {
        Json items = Json::array();
        for (const auto& id : owned) items.push_back({{"id", id}, {"count", 1}});
        const Json owner = {{"uid", "owner"},
                            {"signin", {{"profile", {{"mid", Owner}, {"name", "Owner"}}}, {"wishList", wished}}},
                            {"items", items}};
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"accounts", {owner}}, {"limits", {{"wish", 100}}}}.dump()));
    }
    bool Load(const std::string& mid, bool excludeAcquired = false, std::optional<Strings> excludeIds = std::nullopt,
              Engine::CancellationToken token = {}) {
        model->SetMode(InventoryMode::WishList);
        return Await(model->LoadWishList(mid, excludeAcquired, std::move(excludeIds), token));
    }
    void Show(pb::ItemCategory category = pb::ITEM_CATEGORY_NONE, bool inUse = false) {
        model->ChangeCategory(category, passThrough, inUse);
    }
    bool WishFlag(const std::string& id) {
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> flag;
        return wishes.TryGetWishInfo(id, flag) && flag && flag->Value();
    }
    void HoldNextLoad() {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(WishListMethod, held);
    }
    void FailNextLoad() {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::INTERNAL;
        server->rpcScript().Enqueue(WishListMethod, failure);
    }

    TestSupport::RowItemMaster master;
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    PassThrough passThrough;
    std::unique_ptr<Model> model;
};

// ---- the inventory

TEST_F(InventoryModelTest, TheInventoryListsDisplayedItemsButPlacesInIdOrderWithCountsAndWishMarks) {
    Put("skin", pb::SKIN);
    Put("faceline", pb::FACELINE);
    Put("filter", pb::POST_FILTER);
    Put("place", pb::PLACE);
    Put("couple", pb::COUPLE_PLACE);
    Put("triple", pb::TRIPLE_PLACE);
    Put("quad", pb::QUAD_PLACE);
    Put("music", pb::MUSIC);
    Put("dress-b", pb::DRESS);
    Put("dress-a", pb::DRESS);
    Put("basic-tee", pb::TOP, pb::ItemRarity::N, true);
    Put("sold-out", pb::DRESS);
    Own({{"sold-out", 0, 5}, {"skin", 1, 5}, {"faceline", 1, 5}, {"filter", 1, 5}, {"place", 1, 5}, {"couple", 1, 5}, {"triple", 1, 5},
         {"quad", 1, 5}, {"music", 1, 5}, {"dress-b", 3, 5}, {"dress-a", 1, 5}, {"basic-tee", 1, 5}});
    wishes.AddWishInfo("dress-b", true);
    wishes.AddWishInfo("music", false);

    model->SetMode(InventoryMode::Inventory);
    model->LoadInventory();
    Show();
    ASSERT_EQ(IdsOf(model->DisplayItems()), (Strings{"basic-tee", "dress-a", "dress-b", "music"}));
    for (const auto& row : model->DisplayItems()) {
        SCOPED_TRACE(row->ItemId());
        EXPECT_TRUE(row->HasOptions(ItemShow::Bg | ItemShow::WishIcon));
        EXPECT_FALSE(row->HasOptions(ItemShow::WishToggle));
        // An initial item shows no count.
        EXPECT_EQ(row->HasOptions(ItemShow::Count), row->ItemId() != "basic-tee");
        EXPECT_EQ(row->IsWish().Value(), row->ItemId() == "dress-b");
    }
    // The count follows the inventory.
    const auto dressB = model->GetData(2);
    ASSERT_TRUE(dressB);
    EXPECT_EQ(dressB->Count().Value(), 3);
    inventory.Upsert("dress-b", -1);
    EXPECT_EQ(dressB->Count().Value(), 2);
    // A row's wish flag is the shared one.
    wishes.AddWishInfo("music", true);
    EXPECT_TRUE(model->GetData(3)->IsWish().Value()) << "set without notification, read as it stands";
}

TEST_F(InventoryModelTest, TheMainFilterDropsByRarityAndItsSortKeepsTheIdOrderOfEqualRows) {
    Put("c", pb::DRESS);
    Put("a", pb::DRESS);
    Put("b", pb::HAIR);
    Put("newest", pb::DRESS);
    Put("rare", pb::DRESS, pb::ItemRarity::SSR);
    // Inserted out of id order; a, b and c acquired at the same time.
    Own({{"c", 1, 100}, {"newest", 1, 900}, {"b", 1, 100}, {"rare", 1, 950}, {"a", 1, 100}});
    Tamsine::Filter::FilterModel filter{&master};
    filter.SetRarityList({{pb::ItemRarity::SSR, false},
                          {pb::ItemRarity::SR, true},
                          {pb::ItemRarity::R, false},
                          {pb::ItemRarity::N, false}});

    model->SetMode(InventoryMode::Inventory);
    model->LoadInventory();
    model->ChangeCategory(pb::ITEM_CATEGORY_NONE, filter, false);
    EXPECT_EQ(IdsOf(model->DisplayItems()), (Strings{"newest", "a", "b", "c"}));
    model->ChangeCategory(pb::DRESS, filter, false);
    EXPECT_EQ(IdsOf(model->DisplayItems()), (Strings{"newest", "a", "c"}));
}

TEST_F(InventoryModelTest, ACategoryNarrowsTheRowsAndIndexesOutsideThemAnswerNone) {
    Put("dress", pb::DRESS);
    Put("hair", pb::HAIR);
    Put("sofa", pb::SPACE);
    Own({{"dress", 1, 1}, {"hair", 1, 1}, {"sofa", 1, 1}});
    model->SetMode(InventoryMode::Inventory);
    EXPECT_EQ(model->GetCount(), 0) << "nothing before a category is shown";
    EXPECT_FALSE(model->GetData(0));
    model->LoadInventory();

    struct Case {
        pb::ItemCategory category;
        Strings ids;
    };
    for (const Case& c : {Case{pb::ITEM_CATEGORY_NONE, {"dress", "hair", "sofa"}}, Case{pb::DRESS, {"dress"}},
                          Case{pb::SPACE, {"sofa"}}, Case{pb::EYE, {}}}) {
        SCOPED_TRACE(pb::ItemCategory_Name(c.category));
        Show(c.category);
        EXPECT_EQ(model->CurrentCategory(), c.category);
        EXPECT_EQ(IdsOf(model->DisplayItems()), c.ids);
        EXPECT_EQ(model->GetCount(), static_cast<int>(c.ids.size()));
        EXPECT_FALSE(model->GetData(-1));
        EXPECT_FALSE(model->GetData(model->GetCount()));
        if (!c.ids.empty()) {
            EXPECT_EQ(model->GetData(0)->ItemId(), c.ids.front());
        }
    }
}

TEST_F(InventoryModelTest, AnItemIsMarkedInUseOnlyWhileEveryOwnedCopyIsWorn) {
    Put("once-worn", pb::DRESS);
    Put("twice-owned", pb::DRESS);
    Put("unworn", pb::DRESS);
    Put("sold", pb::DRESS);
    Own({{"once-worn", 1, 1}, {"twice-owned", 2, 1}, {"unworn", 1, 1}, {"sold", 1, 1}});
    Wear(1, {"once-worn", "twice-owned", "sold"});
    model->SetMode(InventoryMode::Inventory);
    model->LoadInventory();
    // Sold after the load: its row stays, but it is no longer owned.
    inventory.Upsert("sold", -1);

    const auto marked = [this] {
        Strings ids;
        for (const auto& row : model->DisplayItems())
            if (row->HasOptions(ItemShow::AvatarInUse)) ids.push_back(row->ItemId());
        return ids;
    };
    Show(pb::ITEM_CATEGORY_NONE, true);
    EXPECT_EQ(marked(), Strings{"once-worn"});
    // A second avatar wearing the other copy uses it up as well.
    Wear(2, {"twice-owned"});
    Show(pb::ITEM_CATEGORY_NONE, true);
    EXPECT_EQ(marked(), (Strings{"once-worn", "twice-owned"}));
    // The rows are shared across calls: without the label no mark is left from before.
    Show(pb::ITEM_CATEGORY_NONE, false);
    EXPECT_EQ(marked(), Strings{});
}

// ---- a wish list

TEST_F(InventoryModelTest, AWishListKeepsTheServersOrderLessTheExcludedAndUnknownIds) {
    for (const char* id : {"w1", "w2", "w3", "w4", "w5"}) Put(id, pb::DRESS);
    SeedOwner({"w3", "gone-from-master", "w1", "w5", "w2", "w4"}, {});
    wishes.AddWishInfo("w1", false);
    EXPECT_EQ(model->GetWishCount(), 0);
    EXPECT_EQ(model->GetMaxWishCount(), 0);

    ASSERT_TRUE(Load(Owner, false, Strings{"w5", "w4", "not-listed"}));
    Show(pb::ITEM_CATEGORY_NONE);
    EXPECT_EQ(IdsOf(model->DisplayItems()), (Strings{"w3", "w1", "w2"}));
    EXPECT_EQ(model->GetWishCount(), 3) << "counted after the exclusions";
    EXPECT_EQ(model->GetMaxWishCount(), 100);
    for (const auto& row : model->DisplayItems()) {
        SCOPED_TRACE(row->ItemId());
        EXPECT_TRUE(row->HasOptions(ItemShow::Bg | ItemShow::WishToggle));
        EXPECT_FALSE(row->HasOptions(ItemShow::Count));
        EXPECT_FALSE(row->HasOptions(ItemShow::WishIcon));
        EXPECT_TRUE(WishFlag(row->ItemId())) << "a listed item's shared flag is set true";
        EXPECT_TRUE(model->GetWishInfoModel(row->ItemId()));
    }
    EXPECT_FALSE(model->GetWishInfoModel("w4")) << "an excluded item gets no toggle";

    const auto calls = server->rpcScript().CallsOf(WishListMethod);
    ASSERT_EQ(calls.size(), 1u);
    const auto* request = dynamic_cast<const pb::GetWishListRequest*>(calls[0].request.get());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->mid(), Owner);
    EXPECT_FALSE(request->exclude_acquired_list());
}

TEST_F(InventoryModelTest, AWishListIsNeitherFilteredNorSorted) {
    for (const char* id : {"w1", "w2", "w3"}) Put(id, pb::DRESS);
    SeedOwner({"w3", "w1", "w2"}, {});
    ASSERT_TRUE(Load(Owner));
    DropsAll filter;
    model->ChangeCategory(pb::DRESS, filter, true);
    EXPECT_EQ(IdsOf(model->DisplayItems()), (Strings{"w3", "w1", "w2"}));
}

TEST_F(InventoryModelTest, TheAcquiredRowsAreTheOwnersOwnedWishesWithTheirFlagsOff) {
    for (const char* id : {"w1", "w2", "w3"}) Put(id, pb::DRESS);
    SeedOwner({"w1", "w2", "w3", "unknown"}, {"w2", "unknown", "w3"});
    EXPECT_FALSE(model->AcquiredList()) << "none before a wish list";

    ASSERT_TRUE(Load(Owner, true));
    Show();
    EXPECT_EQ(IdsOf(model->DisplayItems()), Strings{"w1"});
    EXPECT_TRUE(WishFlag("w1"));
    const auto acquired = model->AcquiredList();
    ASSERT_TRUE(acquired);
    EXPECT_EQ(IdsOf(*acquired), (Strings{"w2", "w3"}));
    for (const auto& row : *acquired) {
        SCOPED_TRACE(row->ItemId());
        EXPECT_TRUE(row->HasOptions(ItemShow::WishToggle));
        // The signed-in user need not own it: no count.
        EXPECT_FALSE(row->HasOptions(ItemShow::Count));
        EXPECT_FALSE(row->IsWish().Value());
        EXPECT_FALSE(WishFlag(row->ItemId()));
    }
}

// Other users' lists are not trusted to be small.
TEST_F(InventoryModelTest, AtMostAThousandIdsOfAReplyAreRead) {
    Strings many;
    for (int i = 0; i < 1500; ++i) {
        many.push_back("w" + std::to_string(10000 + i));
        Put(many.back(), pb::DRESS);
    }
    SeedOwner({}, {});
    server->social().SetWishes("owner", many);
    ASSERT_TRUE(Load(Owner));
    EXPECT_EQ(model->GetWishCount(), Model::MaxWishReplyIds);
    Show();
    EXPECT_EQ(model->GetData(Model::MaxWishReplyIds - 1)->ItemId(), many[Model::MaxWishReplyIds - 1]);
}

// ---- failures

TEST_F(InventoryModelTest, AFailedOrCancelledLoadLeavesNoRowsOfTheListBefore) {
    for (const char* id : {"w1", "w2", "w3"}) Put(id, pb::DRESS);
    SeedOwner({"w1", "w2", "w3"}, {"w3"});
    struct Case {
        const char* name;
        std::function<bool()> load;
    };
    const Case cases[] = {
        {"failed",
         [this] {
             FailNextLoad();
             return Load("mid-someone-else");
         }},
        {"cancelled",
         [this] {
             Engine::CancellationTokenSource source;
             source.Cancel();
             return Load("mid-someone-else", false, std::nullopt, source.Token());
         }},
        {"no client",
         [this] {
             session.reset();
             const bool loaded = Load("mid-someone-else");
             session = core;
             return loaded;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(Owner));
        Show();
        ASSERT_EQ(model->GetCount(), 3);
        EXPECT_FALSE(c.load());
        EXPECT_EQ(model->GetWishCount(), 0);
        EXPECT_EQ(model->GetMaxWishCount(), 0);
        EXPECT_FALSE(model->AcquiredList());
        Show();
        EXPECT_EQ(model->GetCount(), 0);
    }
    // The list loads again after a failure.
    ASSERT_TRUE(Load(Owner));
    EXPECT_EQ(model->GetWishCount(), 3);
}

TEST_F(InventoryModelTest, ALoadOvertakenByAnotherUsersListChangesNothing) {
    for (const char* id : {"w1", "w2"}) Put(id, pb::DRESS);
    SeedOwner({"w1", "w2"}, {});
    server->social().SetWishes("mid-second", {"w2"});
    HoldNextLoad();
    model->SetMode(InventoryMode::WishList);
    Engine::Task<bool> first = model->LoadWishList(Owner, false, std::nullopt, {});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(WishListMethod) == 1; }, 30));
    Engine::Task<bool> second = model->LoadWishList("mid-second", false, std::nullopt, {});
    server->rpcScript().Release(WishListMethod);
    EXPECT_FALSE(Await(std::move(first)));
    EXPECT_TRUE(Await(std::move(second)));
    Show();
    EXPECT_EQ(IdsOf(model->DisplayItems()), Strings{"w2"});
}

// The client refuses an equal request while one runs: a repeated load must not fail for it.
TEST_F(InventoryModelTest, ARepeatedLoadJoinsTheRunningOneWithItsOwnExclusions) {
    for (const char* id : {"w1", "w2"}) Put(id, pb::DRESS);
    SeedOwner({"w1", "w2"}, {});
    struct Case {
        const char* name;
        bool cancelFirst;
    };
    for (const Case& c : {Case{"both live", false}, Case{"the first cancelled", true}}) {
        SCOPED_TRACE(c.name);
        HoldNextLoad();
        model->SetMode(InventoryMode::WishList);
        Engine::CancellationTokenSource firstSource;
        Engine::Task<bool> first = model->LoadWishList(Owner, false, std::nullopt, firstSource.Token());
        ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(WishListMethod) == 1; }, 30));
        if (c.cancelFirst) firstSource.Cancel();
        Engine::Task<bool> second = model->LoadWishList(Owner, false, Strings{"w1"}, {});
        if (!c.cancelFirst) server->rpcScript().Release(WishListMethod);
        const bool firstLoaded = Await(std::move(first));
        if (!c.cancelFirst) {
            EXPECT_TRUE(firstLoaded) << "the same list arrived";
        }
        EXPECT_TRUE(Await(std::move(second)));
        Show();
        EXPECT_EQ(IdsOf(model->DisplayItems()), Strings{"w2"});
        EXPECT_EQ(model->GetMaxWishCount(), 100);
        model->Dispose();
    }
}

TEST_F(InventoryModelTest, TheInventoryOpenedWhileAWishListLoadsKeepsItsRows) {
    Put("w1", pb::DRESS);
    Put("mine", pb::DRESS);
    Own({{"mine", 1, 1}});
    SeedOwner({"w1"}, {});
    HoldNextLoad();
    model->SetMode(InventoryMode::WishList);
    Engine::Task<bool> pending = model->LoadWishList(Owner, false, std::nullopt, {});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(WishListMethod) == 1; }, 30));
    model->SetMode(InventoryMode::Inventory);
    model->LoadInventory();
    server->rpcScript().Release(WishListMethod);
    EXPECT_FALSE(Await(std::move(pending)));
    Show();
    EXPECT_EQ(IdsOf(model->DisplayItems()), Strings{"mine"});
}

TEST_F(InventoryModelTest, DisposeOrTheModelsEndWhileALoadRunsChangesNothing) {
    Put("w1", pb::DRESS);
    SeedOwner({"w1"}, {});
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(WishListMethod, held);
    model->SetMode(InventoryMode::WishList);
    Engine::Task<bool> pending = model->LoadWishList(Owner, false, std::nullopt, {});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(WishListMethod) == 1; }, 30));
    model->Dispose();
    server->rpcScript().Release(WishListMethod);
    EXPECT_FALSE(Await(std::move(pending)));
    EXPECT_EQ(model->GetWishCount(), 0);
    EXPECT_FALSE(model->AcquiredList());

    server->rpcScript().Enqueue(WishListMethod, held);
    Engine::Task<bool> orphan = model->LoadWishList(Owner, false, std::nullopt, {});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(WishListMethod) == 1; }, 30));
    model.reset();
    server->rpcScript().Release(WishListMethod);
    EXPECT_FALSE(Await(std::move(orphan)));
}

}  // namespace
}  // namespace InventoryModelTesting

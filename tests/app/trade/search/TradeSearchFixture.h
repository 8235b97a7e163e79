/*
 * Builds the search model on top of a running local server and turns its asynchronous loads into
 * steps a test can write one after another. The model works on the fixture's own item master,
 * inventory and users, so a test changes what it sees by changing those members. Load pumps the
 * clock until a page has ended, while LoadHeld stops with the request waiting at the server until
 * the test releases it. What was asked is read from the server's record, and what came of it from
 * the model's list.
 */
#pragma once

// The trade search model against the local server: a signed-in user "test-user" who owns two of
// "want_a" and none of "hat", a stranger "st" who lists, an item master of "dress", "hat",
// "want_a" and "want_b", and helpers to seed listings, hold a page and read requests and rows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeTopSearchModel.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/TradeFile.h"
#include "localserver/TradeStore.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/RowItemMaster.h"

namespace TradeSearchTesting {

using Json = nlohmann::json;
using Tamsine::Trade::TradeFilterType;
using Tamsine::Trade::TradeTopSearchModel;
using Row = Tamsine::UI::TradeTopSearchListItem::Data;

inline constexpr const char* ListMethod = "/pb.TradeService/GetTradeList";
inline constexpr const char* TokenOfTrades = "trade-search-fixture-token";
inline constexpr const char* Self = "test-user";
inline constexpr std::int64_t FarFuture = 4102444800000;  // 2100

// Owned counts by item id; an unknown id answers a not-owned placeholder, as the inventory does.
class CountInventory final : public Tamsine::IReadOnlyInventoryModel {
public:
    // Changes the count inside the existing entry instead of replacing the entry, so whoever
    // already holds it sees the new value.
    void Own(const std::string& id, int count) { Entry(id)->Count.SetValue(count); }
    // Empty even when counts have been set, so only lookups by id work with this inventory.
    std::vector<std::shared_ptr<Tamsine::UserItemData>> AllItems() const override { return {}; }
    std::shared_ptr<Tamsine::UserItemData> GetOrDefault(const std::string& itemId) override {
        if (itemId.empty()) return nullptr;
        return Entry(itemId);
    }

private:
    // The placeholder is made on first request and kept in the map. Asking again for an id
    // therefore gives the same object, and a later Own reaches it.
    std::shared_ptr<Tamsine::UserItemData> Entry(const std::string& id) {
        auto& entry = items[id];
        if (!entry) entry = std::make_shared<Tamsine::UserItemData>(nullptr, -1, 0, 0, false);
        return entry;
    }
    std::map<std::string, std::shared_ptr<Tamsine::UserItemData>> items;
};

// The name is derived from the id: "hat" becomes "Item hat".
inline pb::ItemMaster::Data ItemRow(const std::string& id) {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_name("Item " + id);
    return row;
}

class TradeSearchFixture : public SocialTesting::SocialServerFixture {
protected:
    // The server has to run before the seed is applied to it, and the model comes last, once all
    // it is given has been filled.
    void SetUp() override {
        StartServer(TokenOfTrades);
        for (const char* id : {"dress", "hat", "want_a", "want_b"}) items.Put(ItemRow(id));
        // Matches the two copies in the server's seed below, so client and server agree on what
        // can be given.
        inventory.Own("want_a", 2);
        inventory.Own("hat", 0);
        const Json seed = {{"accounts",
                            {{{"uid", Self},
                              {"signin", {{"profile", {{"mid", Self}, {"name", "Me"}}}}},
                              {"items", {{{"id", "want_a"}, {"count", 2}}}}},
                             {{"uid", "u-st"}, {"signin", {{"profile", {{"mid", "st"}, {"name", "Stranger"}}}}}}}}};
        // If the seed is rejected, setup ends here and no model is made.
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed.dump()));
        // The model receives addresses of fixture members, which must outlive it. The client
        // getter looks at withClient on each call, so a test can take the client away after the
        // model is built.
        model = std::make_unique<TradeTopSearchModel>(
            [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return withClient ? core : nullptr; }, &items,
            &inventory, &me, &follows, nullptr, &fans, nullptr);
    }
    void TearDown() override {
        // The model goes before the server it talks to and before the members it points at.
        model.reset();
        StopServer();
    }

    // Listings 1..count of "st", PUBLIC, listing "dress" and wanting "want_a".
    void List(int count, int pageSize) {
        LocalServer::TradeFile file;
        file.pageSize = pageSize;
        // Ids rise here, but the server lists the highest first: five listings with a page size of
        // 2 come as 5 4, then 3 2, then 1.
        for (int id = 1; id <= count; ++id) {
            pb::TradeInfo listing;
            listing.set_trade_id(id);
            listing.set_list_item_id("dress");
            listing.add_trade_item_id_list("want_a");
            listing.set_open_type(pb::TradeOpenType::PUBLIC);
            listing.mutable_listing_user()->set_mid("st");
            listing.set_expire_time(FarFuture);
            file.listings.push_back(listing);
        }
        server->trades().Set(file);
    }

    // The condition is tested before the clock moves, so one that already holds costs no time. The
    // result is false if it is still unmet when the wait of 30 runs out.
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    // With init the list starts again from the first page, without it the next page is added.
    void Load(bool init) {
        auto task = model->LoadSearchAsync(init, {});
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
    }
    // Returns with the request waiting at the server, so a test can act in the middle of a page.
    // The test must call Release, or the returned task stays open.
    Engine::Task<void> LoadHeld(bool init) {
        Hold(ListMethod);
        auto task = model->LoadSearchAsync(init, {});
        EXPECT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListMethod) > 0; }));
        return task;
    }
    std::vector<pb::GetTradeListRequest> Requests() const {
        // The base class is named because this method hides the base's template of the same name.
        return SocialServerFixture::Requests<pb::GetTradeListRequest>(ListMethod);
    }
    // A row of another type becomes a null entry, which keeps positions and size true to the list.
    // The pointers are borrowed from the model's list, so read them again after a load.
    std::vector<const Row*> Rows() const {
        std::vector<const Row*> rows;
        for (int i = 0; i < model->DataList().Count(); ++i)
            rows.push_back(dynamic_cast<const Row*>(model->DataList()[i].get()));
        return rows;
    }
    // A null row shows as -1, and as 0 in RowIds, so a wrong row type fails a comparison instead
    // of crashing the test.
    std::vector<std::int64_t> TradeIds() const {
        std::vector<std::int64_t> ids;
        for (const auto* row : Rows()) ids.push_back(row ? row->viewModel->tradeId : -1);
        return ids;
    }
    std::vector<std::uint64_t> RowIds() const {
        std::vector<std::uint64_t> ids;
        for (const auto* row : Rows()) ids.push_back(row ? row->id : 0);
        return ids;
    }

    TestSupport::RowItemMaster items;
    CountInventory inventory;
    AppTesting::TestAccount me{Self, Self, "Me"};
    bool withClient = true;
    // Declared after the members it points at, so it is destroyed before them even if TearDown has
    // not reset it.
    std::unique_ptr<TradeTopSearchModel> model;
};

}  // namespace TradeSearchTesting

#pragma once

// The listings and history tabs' models against the local server: the signed-in "test-user"
// owns one "dress", two "gift" and 10 free diamonds; a stranger "st" and a friend "fr" trade with
// them. Listings cost 5 diamonds, which a withdrawal gives back with the listed item.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWalletModel.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/TradeFile.h"
#include "localserver/TradeStore.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/RowItemMaster.h"

namespace TradeTabsTesting {

using Json = nlohmann::json;

inline constexpr const char* MyListMethod = "/pb.TradeService/GetMyTradeList";
inline constexpr const char* CancelMethod = "/pb.TradeService/CancelTrade";
inline constexpr const char* HistoryMethod = "/pb.TradeService/GetTradeHistoryList";
inline constexpr const char* TokenOfTabs = "trade-tabs-fixture-token";
inline constexpr const char* Self = "test-user";
inline constexpr std::int64_t FarFuture = 4102444800000;  // 2100
inline constexpr int ListingFee = 5;

inline pb::ItemMaster::Data TabItemRow(const std::string& id) {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_name("Item " + id);
    return row;
}

// An open listing of `item` by `lister`, wanting "want_a" and "want_b".
inline pb::TradeInfo OpenListing(std::int64_t tradeId, const std::string& item, const std::string& lister = Self,
                                 pb::TradeOpenType::Enum audience = pb::TradeOpenType::PUBLIC,
                                 const std::string& target = "") {
    pb::TradeInfo listing;
    listing.set_trade_id(tradeId);
    listing.set_list_item_id(item);
    listing.add_trade_item_id_list("want_a");
    listing.add_trade_item_id_list("want_b");
    listing.set_open_type(audience);
    listing.mutable_listing_user()->set_mid(lister);
    if (!target.empty()) listing.mutable_target_user()->set_mid(target);
    listing.set_expire_time(FarFuture - tradeId);
    return listing;
}

// A history entry of `item` listed by `lister`; a COMPLETED one was taken by `taker` for "want_a".
inline pb::TradeHistoryInfo Entry(std::int64_t tradeId, pb::TradeHistoryStatus::Enum status, const std::string& lister,
                                  const std::string& taker, std::int64_t endTime, bool canReceive = false,
                                  const std::string& item = "dress",
                                  pb::TradeOpenType::Enum audience = pb::TradeOpenType::PUBLIC,
                                  const std::string& target = "") {
    pb::TradeHistoryInfo entry;
    entry.set_trade_id(tradeId);
    entry.set_list_item_id(item);
    entry.add_trade_item_id_list("want_a");
    entry.set_open_type(audience);
    entry.mutable_listing_user()->set_mid(lister);
    if (!taker.empty()) entry.mutable_trade_user()->set_mid(taker);
    if (!target.empty()) entry.mutable_target_user()->set_mid(target);
    entry.set_status(status);
    entry.set_can_receive(canReceive);
    if (status == pb::TradeHistoryStatus::COMPLETED) entry.set_trade_item_id("want_a");
    entry.set_trade_end_time(endTime);
    return entry;
}

class TradeTabsFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override {
        StartServer(TokenOfTabs);
        for (const char* id : {"dress", "hat", "shoe", "gift", "want_a", "want_b"}) items.Put(TabItemRow(id));
        inventory.Upsert("dress", 1);
        inventory.Upsert("gift", 2);
        wallet.UpdateCoin("0", "10");
        const Json seed = {{"accounts",
                            {{{"uid", Self},
                              {"signin",
                               {{"profile", {{"mid", Self}, {"name", "Me"}}},
                                {"wallet", {{"primaryPaidCoin", "0"}, {"primaryFreeCoin", "10"}}}}},
                              {"items", {{{"id", "dress"}, {"count", 1}}, {{"id", "gift"}, {"count", 2}}}}},
                             {{"uid", "u-st"}, {"signin", {{"profile", {{"mid", "st"}, {"name", "Stranger"}}}}}},
                             {{"uid", "u-fr"}, {"signin", {{"profile", {{"mid", "fr"}, {"name", "Friend"}}}}}}}}};
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed.dump()));
        file.info.set_listing_fee(ListingFee);
        file.info.set_listing_limit(3);
        file.info.set_expire_days(3);
        file.info.set_private_expire_days(1);
        const auto client = [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return withClient ? core : nullptr; };
        listing = std::make_unique<Tamsine::Trade::TradeTopListingModel>(client, &items, &inventory, &wallet, &me,
                                                                         &follows, &fans, nullptr);
        history = std::make_unique<Tamsine::Trade::TradeTopHistoryModel>(client, &items, &inventory, &me, &follows,
                                                                         &fans, nullptr);
        listing->CancelErrorObservable()
            .Subscribe([this](pb::CancelTradeResponse::ResultType code) { cancelErrors.push_back(code); })
            .AddTo(subscriptions);
        listing->ListingCountObservable().Subscribe([this](int count) { listingCounts.push_back(count); }).AddTo(subscriptions);
        history->NotReceivedTradeCountObservable()
            .Subscribe([this](int count) { notReceivedCounts.push_back(count); })
            .AddTo(subscriptions);
        history->ListingCountObservable()
            .Subscribe([this](int count) { historyListingCounts.push_back(count); })
            .AddTo(subscriptions);
    }
    void TearDown() override {
        subscriptions.Clear();
        listing.reset();
        history.reset();
        StopServer();
    }

    void Install() { server->trades().Set(file); }

    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    std::size_t CallsOf(const char* method) const { return server->rpcScript().CallsOf(method).size(); }

    void LoadListings() {
        auto task = listing->LoadListingAsync({});
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
    }
    std::vector<Tamsine::UserItemChange> Cancel(std::int64_t tradeId) {
        auto task = listing->CancelListingAsync(tradeId, {});
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        return task.IsCompleted() ? task.Result() : std::vector<Tamsine::UserItemChange>{};
    }
    std::vector<std::int64_t> CardIds() const {
        std::vector<std::int64_t> ids;
        if (const auto& cards = listing->ViewModel().Value())
            for (const auto& card : *cards) ids.push_back(card ? card->tradeId : -1);
        return ids;
    }

    void LoadHistory(bool init) {
        auto task = history->LoadTradeHistoryAsync(init, {});
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
    }
    std::vector<const Tamsine::UI::TradeTopHistoryListItem::Data*> Rows() const {
        std::vector<const Tamsine::UI::TradeTopHistoryListItem::Data*> rows;
        for (int i = 0; i < history->DataList().Count(); ++i)
            rows.push_back(dynamic_cast<const Tamsine::UI::TradeTopHistoryListItem::Data*>(history->DataList()[i].get()));
        return rows;
    }
    std::vector<std::int64_t> HistoryIds() const {
        std::vector<std::int64_t> ids;
        for (const auto* row : Rows()) ids.push_back(row && row->viewModel ? row->viewModel->tradeId : -1);
        return ids;
    }

    int Owned(const std::string& id) { return inventory.PossessCount(id); }
    std::string Total() const { return wallet.GetTotalCoin().ToString(); }

    TestSupport::RowItemMaster items;
    Tamsine::UserInventoryModel inventory{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                          [this](const std::string& id) { return items.GetOrDefault(id); }};
    Tamsine::User::UserWalletModel wallet;
    AppTesting::TestAccount me{Self, Self, "Me"};
    LocalServer::TradeFile file;
    bool withClient = true;
    std::unique_ptr<Tamsine::Trade::TradeTopListingModel> listing;
    std::unique_ptr<Tamsine::Trade::TradeTopHistoryModel> history;
    Engine::CompositeDisposable subscriptions;
    std::vector<pb::CancelTradeResponse::ResultType> cancelErrors;
    std::vector<int> listingCounts;
    std::vector<int> notReceivedCounts;
    std::vector<int> historyListingCounts;
};

}  // namespace TradeTabsTesting

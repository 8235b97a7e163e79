/*
 * Puts a trading model and a receipt model on top of one item master, one inventory and one
 * wallet, so a test can read back what either model changed. SetUp starts and seeds the server,
 * creates the models and subscribes recorders that append each event to a plain list. A test then
 * builds a row, opens a flow or an entry with it, decides how the server answers, and waits
 * through Settle, which moves the clock. Tests that depend on balances set them first with
 * wallet.UpdateCoin.
 */
#pragma once

// The trading and receipt models against the local server: the signed-in user "test-user" owns
// two "want_a" and one "want_b" and 30 free diamonds, on the server as in the client's models; "st" lists "dress" against "want_a"
// and "want_b". Replies of Trade and ReceiveTradeItem can be queued whole or held.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWalletModel.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/TradeFile.h"
#include "localserver/TradeStore.h"
#include "localserver/Server.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/RowItemMaster.h"

namespace TradeTradingTesting {

using Json = nlohmann::json;
using Tamsine::Trade::TradeStepType;

// The full gRPC path is the key for scripted replies, for held calls and for the log of requests,
// so these must match the service's names exactly.
inline constexpr const char* TradeMethod = "/pb.TradeService/Trade";
inline constexpr const char* ReceiveMethod = "/pb.TradeService/ReceiveTradeItem";
inline constexpr const char* TokenOfTrading = "trade-trading-fixture-token";
inline constexpr const char* Self = "test-user";
// In milliseconds since the epoch, like the other times in these rows.
inline constexpr std::int64_t FarFuture = 4102444800000;  // 2100

inline pb::ItemMaster::Data TradingItemRow(const std::string& id) {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_name("Item " + id);
    return row;
}

class TradeTradingFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override {
        StartServer(TokenOfTrading);
        for (const char* id : {"dress", "want_a", "want_b", "gift", "hat"}) items.Put(TradingItemRow(id));
        // These counts repeat the seed's items below. Change both together, or client and server
        // disagree about what the user can give.
        inventory.Upsert("want_a", 2);
        inventory.Upsert("want_b", 1);
        // In nlohmann's brace syntax a list made only of pairs that start with a string becomes an
        // object, and other lists become arrays. The extra braces around the accounts and the
        // items keep them arrays of objects. Coin amounts are strings.
        const Json seed = {{"accounts",
                            {{{"uid", Self},
                              {"signin",
                               {{"profile", {{"mid", Self}, {"name", "Me"}}},
                                {"wallet", {{"primaryPaidCoin", "0"}, {"primaryFreeCoin", "30"}}}}},
                              {"items", {{{"id", "want_a"}, {"count", 2}}, {{"id", "want_b"}, {"count", 1}}}}},
                             {{"uid", "u-st"}, {"signin", {{"profile", {{"mid", "st"}, {"name", "Stranger"}}}}}}}}};
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed.dump()));
        // Both models get this function instead of a client. It reads withClient on each call, so
        // a test can take the client away and give it back between two steps.
        const auto client = [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return withClient ? core : nullptr; };
        trading = std::make_unique<Tamsine::Trade::TradeTradingModel>(client, &items, &inventory, &wallet);
        history = std::make_unique<Tamsine::Trade::TradeHistoryModel>(client, &items, &inventory, &wallet);
        // The recorders capture this fixture, so their subscriptions are gathered in one place and
        // can be ended together before the models go.
        trading->TradeErrorObservable()
            .Subscribe([this](pb::TradeResponse::ResultType code) { tradeErrors.push_back(code); })
            .AddTo(subscriptions);
        trading->OnLackCoinObservable().Subscribe([this](Engine::Rx::Unit) { ++lackCoins; }).AddTo(subscriptions);
        trading->OnTradeHistoryObservable()
            .Subscribe([this](const pb::TradeHistoryInfo& entry) { histories.push_back(entry); })
            .AddTo(subscriptions);
        history->ReceiveErrorObservable()
            .Subscribe([this](pb::ReceiveTradeItemResponse::ResultType code) { receiveErrors.push_back(code); })
            .AddTo(subscriptions);
        history->NotReceivedTradeCountObservable()
            .Subscribe([this](std::int32_t count) { notReceivedCounts.push_back(count); })
            .AddTo(subscriptions);
    }
    void TearDown() override {
        // Recorders go first, so tearing down a model can't write into the lists. The models go
        // before the server their calls run against.
        subscriptions.Clear();
        trading.reset();
        history.reset();
        StopServer();
    }

    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> User(const std::string& mid) {
        pb::UserProfileSummary summary;
        summary.set_mid(mid);
        summary.set_name("Name of " + mid);
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(summary, &fans, nullptr, nullptr, false);
    }
    Tamsine::Trade::TradeWishItemInfo Wanted(const std::string& id) {
        // The count is wrapped from the inventory's own reactive property and not passed as a
        // number, so the info is tied to the entry that Upsert and the models change.
        return Tamsine::Trade::TradeWishItemInfo(items.GetOrDefault(id),
                                                 Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>(
                                                     inventory.GetOrDefault(id)->Count),
                                                 0);
    }
    // "st"'s listing 7 of "dress" against "want_a" and "want_b", as a search row shows it.
    std::shared_ptr<const Tamsine::Trade::TradeTopSearchViewModel> Row(std::int64_t tradeId = 7) {
        // The mark passed here is the fixture's wish property, which lets a test change it after a
        // flow was opened from the row.
        return std::make_shared<const Tamsine::Trade::TradeTopSearchViewModel>(
            tradeId, items.GetOrDefault("dress"), wish, Engine::Rx::ReactiveProperty<std::int32_t>(-1),
            std::vector<Tamsine::Trade::TradeWishItemInfo>{Wanted("want_a"), Wanted("want_b")},
            pb::TradeOpenType::PUBLIC, nullptr, User("st"), FarFuture);
    }
    // A flow at Confirm giving "want_a" for listing 7.
    void ReachConfirm(int fee = 30) {
        // Opening a new flow each time makes this repeatable in a loop. SelectItem toggles, so
        // choosing "want_a" again in the old flow would clear the choice and the step would not
        // reach Confirm. Moving from SelectItem to Confirm sends no request.
        trading->InitViewModel(*Row(), fee);
        trading->SelectItem("want_a");
        NextTrade();
        ASSERT_EQ(TradeStep(), TradeStepType::Confirm);
    }
    // Takes one step forward and waits for it; from Confirm that step is the trade itself. On a
    // timeout it records a failure and returns an empty list, so Result is not read from an
    // unfinished task.
    std::vector<Tamsine::UserItemChange> NextTrade() {
        auto task = trading->IncreaseTradeStepAsync({});
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        return task.IsCompleted() ? task.Result() : std::vector<Tamsine::UserItemChange>{};
    }
    // Needs an open flow: TradingViewModel is null once the model is disposed.
    TradeStepType TradeStep() const { return trading->TradingViewModel()->TradeStep().Value(); }

    static pb::Wallet WalletOf(const std::string& paid, const std::string& free) {
        pb::Wallet wallet;
        wallet.set_primary_paid_coin(paid);
        wallet.set_primary_free_coin(free);
        return wallet;
    }
    // Replaces the server's own judgement for the next Trade call, so it must come before the step
    // that sends it.
    void AnswerTrade(pb::TradeResponse reply) {
        server->rpcScript().ForceNextReply(TradeMethod, std::make_shared<pb::TradeResponse>(std::move(reply)));
    }
    void AnswerReceive(pb::ReceiveTradeItemResponse reply) {
        server->rpcScript().ForceNextReply(ReceiveMethod,
                                           std::make_shared<pb::ReceiveTradeItemResponse>(std::move(reply)));
    }
    // Tests the condition before moving the clock, so one that already holds costs no time, and
    // again right after, so a change is seen in the same round. The result is false when the limit
    // runs out; callers assert on it.
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    // Gives -1 for an item the user never held, which tests use to tell "never received" from a
    // count.
    int Owned(const std::string& id) { return inventory.PossessCount(id); }
    // Paid and free diamonds together, as text: "10" and "5" give "15".
    std::string Total() const { return wallet.GetTotalCoin().ToString(); }

    // A history row of "dress" listed by `lister`, wanting "want_a" and "want_b".
    std::shared_ptr<const Tamsine::Trade::TradeTopHistoryViewModel> HistoryRow(
        pb::TradeHistoryStatus::Enum status, bool mine, bool canReceive, pb::TradeOpenType::Enum audience,
        bool withTaker = true, std::int64_t tradeId = 9) {
        // The sides follow from mine. With true, "test-user" lists and "taker" takes; with false,
        // "st" lists and "test-user" takes. Only a PRIVATE row names a user, and only a COMPLETED
        // one has a traded item, "want_a".
        const std::string lister = mine ? Self : "st";
        return std::make_shared<const Tamsine::Trade::TradeTopHistoryViewModel>(
            tradeId, items.GetOrDefault("dress"),
            Tamsine::Trade::TradeTopHistoryViewModel::WishItemList{
                std::make_shared<const Tamsine::Trade::TradeWishItemInfo>(Wanted("want_a")),
                std::make_shared<const Tamsine::Trade::TradeWishItemInfo>(Wanted("want_b"))},
            audience, audience == pb::TradeOpenType::PRIVATE ? User("named") : nullptr, User(lister),
            withTaker ? User(mine ? "taker" : Self) : nullptr,
            status == pb::TradeHistoryStatus::COMPLETED ? items.GetOrDefault("want_a") : nullptr, canReceive, status,
            1767323400000, mine);
    }
    // Works on the entry set by the last InitViewModel, so that call comes first. Timeouts are
    // handled as in NextTrade.
    std::vector<Tamsine::UserItemChange> Receive() {
        auto task = history->ReceiveAsync({});
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        return task.IsCompleted() ? task.Result() : std::vector<Tamsine::UserItemChange>{};
    }

    // The models hold pointers to the next three members. Declared ahead of the models, they are
    // destroyed after them.
    TestSupport::RowItemMaster items;
    // The inventory's own client function returns null, so its content comes only from Upsert and
    // from the models under test.
    Tamsine::UserInventoryModel inventory{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                          [this](const std::string& id) { return items.GetOrDefault(id); }};
    Tamsine::User::UserWalletModel wallet;
    Engine::Rx::ReactiveProperty<bool> wish{false};
    bool withClient = true;
    std::unique_ptr<Tamsine::Trade::TradeTradingModel> trading;
    std::unique_ptr<Tamsine::Trade::TradeHistoryModel> history;
    Engine::CompositeDisposable subscriptions;
    // Events are appended in order of arrival and kept for the whole test. A test that loops has
    // to clear the list itself.
    std::vector<pb::TradeResponse::ResultType> tradeErrors;
    std::vector<pb::TradeHistoryInfo> histories;
    int lackCoins = 0;
    std::vector<pb::ReceiveTradeItemResponse::ResultType> receiveErrors;
    std::vector<std::int32_t> notReceivedCounts;
};

}  // namespace TradeTradingTesting

/*
 * Sets up both sides of a listing and gives the tests short calls to drive and inspect them. SetUp
 * starts the server, fills the client's models, seeds the server, sets its trade rules and finally
 * builds the model, whose observables feed errors, lackCoins and listings. Tests move the flow
 * with ReachConfirm and Next, which pump the clock until the model's task is done. The client's
 * inventory and wallet are separate from the server's accounts, so a test can make them disagree
 * on purpose.
 */
#pragma once

// The listing model against the local server: the signed-in user "test-user" owns two "dress"
// and two "want_a", wears one "want_b" on an avatar and holds a wallet the test sets; "st" is
// another user who can be named. Replies of Listing can be queued whole.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/user/AvatarData.h"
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

namespace TradeListingTesting {

using Json = nlohmann::json;
using Tamsine::Trade::ListingStepType;
using Tamsine::Trade::TradeListingModel;

// The key under which replies are queued, calls are held and requests are read back, so these all
// have to use the same path.
inline constexpr const char* ListingMethod = "/pb.TradeService/Listing";
inline constexpr const char* TokenOfListing = "trade-listing-fixture-token";
// Serves as both the uid and the mid of the seeded account, and is the key for reading its items
// and wallet back from the server.
inline constexpr const char* Self = "test-user";

inline pb::ItemMaster::Data ListingItemRow(const std::string& id) {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_name("Item " + id);
    return row;
}

// The model keeps pointers to items, inventory, wallet and avatars, so these are declared before
// it and outlive it. Keep that order when adding members.
class TradeListingFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override {
        StartServer(TokenOfListing);
        // All four items are known to the master, but the user owns just the first two. That lets
        // tests name an item that exists without being owned.
        for (const char* id : {"dress", "want_a", "want_b", "want_c"}) items.Put(ListingItemRow(id));
        inventory.Upsert("dress", 2);
        inventory.Upsert("want_a", 2);
        // "want_b" is worn without being in the inventory, which gives the tests an item with a
        // worn count of 1 and no owned copy.
        pb::UserAvatarInfo avatar;
        avatar.set_avatar_id(1);
        avatar.add_fashion_list()->set_id("want_b");
        avatars.RegisterAvatarFashion(avatar);
        // On the server the user holds exactly 50 diamonds.
        const Json seed = {
            {"accounts",
             {{{"uid", Self},
               {"signin",
                {{"profile", {{"mid", Self}, {"name", "Me"}}},
                 {"wallet", {{"primaryPaidCoin", "30"}, {"primaryFreeCoin", "20"}}}}},
               {"items", {{{"id", "dress"}, {"count", 2}}, {{"id", "want_a"}, {"count", 2}}}}},
              {{"uid", "u-st"}, {"signin", {{"profile", {{"mid", "st"}, {"name", "Stranger"}}}}}}}}};
        // The seed is applied before the model exists. A seed that is refused stops SetUp here
        // instead of surfacing later as a puzzling result.
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed.dump()));
        Rules();
        // The client is asked for through a callback that reads withClient at the time of the
        // call, so a test can take the client away and give it back in the middle of a flow.
        model = std::make_unique<TradeListingModel>(
            &items, [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return withClient ? core : nullptr; },
            &inventory, &wallet, &avatars);
        model->ListingErrorObservable().Subscribe([this](pb::ListingResponse::ResultType code) { errors.push_back(code); })
            .AddTo(subscriptions);
        model->OnLackCoinObservable().Subscribe([this](Engine::Rx::Unit) { ++lackCoins; }).AddTo(subscriptions);
        model->OnListingObservable().Subscribe([this](Engine::Rx::Unit) { ++listings; }).AddTo(subscriptions);
    }
    // The subscriptions go first so that their callbacks hear nothing of the shutdown, then the
    // model, and the server last because the model's client talks to it.
    void TearDown() override {
        subscriptions.Clear();
        model.reset();
        StopServer();
    }

    // The server's rules: a fee of 50 (unless it charges another), three open listings, seven
    // days open or one day for a named user, and "want_c" not tradeable.
    void Rules(int listingLimit = 3, std::optional<int> chargedFee = std::nullopt) {
        // A fresh TradeFile is filled on each call, so an argument left out goes back to its
        // default instead of keeping what an earlier call set.
        LocalServer::TradeFile file;
        file.info.set_listing_fee(50);
        file.info.set_listing_limit(listingLimit);
        file.info.set_expire_days(7);
        file.info.set_private_expire_days(1);
        // Without a value the fee of 50 in the info applies. With 60, the server charges 60 while
        // its info still says 50.
        file.listingFee = chargedFee;
        file.untradeable = {"want_c"};
        server->trades().Set(file);
    }
    // Goes through Change just to read: the callback copies the listings out, and the test then
    // works on its own copy.
    std::vector<pb::TradeInfo> OpenListings() const {
        return server->trades().Change([](LocalServer::TradeBook& book) {
            std::vector<pb::TradeInfo> open;
            for (const auto& listing : book.listings) open.push_back(listing.info);
            return open;
        });
    }
    // Gives the paid and the free balance with a space between, such as "30 20". The "?" for a
    // missing account matches no expected balance, so the comparison fails visibly.
    std::string WalletOnServer() const {
        const auto signIn = server->accounts().SeededSignIn(Self);
        return signIn ? signIn->wallet().primary_paid_coin() + " " + signIn->wallet().primary_free_coin() : "?";
    }
    int OwnedOnServer(const std::string& id) const {
        for (const auto& item : server->accounts().OwnedItems(Self))
            if (item.id() == id) return item.count();
        return 0;
    }

    // Any mid can be named, including one the server does not know, because the profile is made up
    // here and not fetched.
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> User(const std::string& mid) {
        pb::UserProfileSummary summary;
        summary.set_mid(mid);
        summary.set_name("Name of " + mid);
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(summary, &fans, nullptr, nullptr, false);
    }

    // A flow at Confirm: "dress" against "want_a", for everyone.
    void ReachConfirm(int fee = 50) {
        // The fee is the one the flow shows, which need not be what the server charges. Three
        // steps lead from the listed item over the wanted items and the audience to Confirm. The
        // ASSERT at the end leaves just this helper, so the calling test goes on after a failure.
        model->Clear(fee, 7, 1);
        model->SelectListingItem("dress");
        model->SelectWishItem("want_a");
        for (int i = 0; i < 3; ++i) Next();
        ASSERT_EQ(Step(), ListingStepType::Confirm);
    }
    // Returns once the step is done, including any call to the server it makes. To act while a
    // call is under way, a test has to call IncreaseStepAsync itself.
    void Next() {
        auto task = model->IncreaseStepAsync({});
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
    }
    ListingStepType Step() const { return model->ListingViewModel()->ListingStep().Value(); }

    // Queues the reply for the next Listing call, so it has to come before that call. With neither
    // balance given, the reply has no wallet at all; with one given, both fields are set.
    void Answer(pb::ListingResponse::ResultType code, const std::string& paid = "", const std::string& free = "") {
        auto reply = std::make_shared<pb::ListingResponse>();
        reply->set_result(code);
        if (!paid.empty() || !free.empty()) {
            reply->mutable_wallet()->set_primary_paid_coin(paid);
            reply->mutable_wallet()->set_primary_free_coin(free);
        }
        server->rpcScript().ForceNextReply(ListingMethod, reply);
    }
    void Hold() { SocialServerFixture::Hold(ListingMethod); }
    std::vector<pb::ListingRequest> Requests() const {
        return SocialServerFixture::Requests<pb::ListingRequest>(ListingMethod);
    }
    // Checks first, then advances the clock and checks again, so a condition that already holds
    // costs no clock step.
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    // Keeps the order and the repeats of the choices. A record without a master row shows as "?",
    // and a null list gives no ids.
    std::vector<std::string> WishIds() const {
        std::vector<std::string> ids;
        if (const auto& list = model->ListingViewModel()->WishItems().Value())
            for (const auto& info : *list) ids.push_back(info->ItemMasterData() ? info->ItemMasterData()->ItemId() : "?");
        return ids;
    }
    int Owned(const std::string& id) { return inventory.PossessCount(id); }

    TestSupport::RowItemMaster items;
    // The client callback of the inventory gives a null pointer, so the counts come from the local
    // Upsert calls and the model and not from the server.
    Tamsine::UserInventoryModel inventory{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                          [this](const std::string& id) { return items.GetOrDefault(id); }};
    Tamsine::User::UserWalletModel wallet;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    // Turned off, the model's callback gets no client, which is how a test makes the call
    // impossible.
    bool withClient = true;
    std::unique_ptr<TradeListingModel> model;
    Engine::CompositeDisposable subscriptions;
    // Holds the codes in the order they arrived. Tests that loop over cases clear it per case,
    // whereas the two counters below keep adding up.
    std::vector<pb::ListingResponse::ResultType> errors;
    int lackCoins = 0;
    int listings = 0;
};

}  // namespace TradeListingTesting

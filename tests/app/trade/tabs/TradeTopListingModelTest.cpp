#include <gtest/gtest.h>

#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/app/trade/tabs/TradeTabsFixture.h"

namespace TradeTabsTesting {
namespace {

using ListingModelTest = TradeTabsFixture;

TEST_F(ListingModelTest, TheListIsAbsentUntilTheFirstLoadAndThenHoldsTheOwnOpenListingsInOrder) {
    file.listings = {OpenListing(8, "shoe"), OpenListing(3, "dress", Self, pb::TradeOpenType::PRIVATE, "fr"),
                     OpenListing(4, "hat", "st"), OpenListing(5, "hat", Self, pb::TradeOpenType::FOLLOWER)};
    Install();
    EXPECT_EQ(listing->ViewModel().Value(), nullptr);
    EXPECT_FALSE(listing->IsLoading().Value());

    LoadListings();
    ASSERT_EQ(CardIds(), (std::vector<std::int64_t>{3, 5, 8}));
    EXPECT_EQ(listingCounts, std::vector<int>{3});
    const auto& cards = *listing->ViewModel().Value();
    const auto& privateCard = *cards[0];
    ASSERT_NE(privateCard.listingItem, nullptr);
    EXPECT_EQ(privateCard.listingItem->ItemId(), "dress");
    ASSERT_EQ(privateCard.wishItems.size(), 2u);
    EXPECT_EQ(privateCard.wishItems[0]->ItemMasterData()->ItemId(), "want_a");
    EXPECT_EQ(privateCard.wishItems[1]->ItemMasterData()->ItemId(), "want_b");
    EXPECT_EQ(privateCard.listingTargetType, pb::TradeOpenType::PRIVATE);
    ASSERT_NE(privateCard.targetUserProfile, nullptr);
    EXPECT_EQ(privateCard.targetUserProfile->Basic().Name().Value(), "Friend");
    EXPECT_EQ(privateCard.expireTime, FarFuture - 3);
    EXPECT_EQ(cards[1]->listingTargetType, pb::TradeOpenType::FOLLOWER);
    EXPECT_EQ(cards[1]->targetUserProfile, nullptr);
    EXPECT_FALSE(listing->IsLoading().Value());
}

TEST_F(ListingModelTest, AnEmptyReplyIsAnEmptyListNotAnAbsentOne) {
    Install();
    LoadListings();
    ASSERT_NE(listing->ViewModel().Value(), nullptr);
    EXPECT_TRUE(listing->ViewModel().Value()->empty());
    EXPECT_EQ(listingCounts, std::vector<int>{0});
}

TEST_F(ListingModelTest, ALoadWhileOneRunsIsDroppedAndFailuresChangeNothing) {
    file.listings = {OpenListing(3, "dress")};
    Install();
    Hold(MyListMethod);
    auto first = listing->LoadListingAsync({});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(MyListMethod) > 0; }));
    EXPECT_TRUE(listing->IsLoading().Value());
    auto second = listing->LoadListingAsync({});
    EXPECT_TRUE(second.IsCompleted());
    server->rpcScript().Release(MyListMethod);
    ASSERT_TRUE(Settle([&] { return first.IsCompleted(); }));
    EXPECT_EQ(CallsOf(MyListMethod), 1u);
    EXPECT_EQ(CardIds(), std::vector<std::int64_t>{3});

    // An RPC error, and no client, keep the last list and publish nothing.
    LocalServer::RpcOutcome failing;
    failing.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(MyListMethod, failing);
    LoadListings();
    withClient = false;
    LoadListings();
    EXPECT_EQ(CardIds(), std::vector<std::int64_t>{3});
    EXPECT_EQ(listingCounts, std::vector<int>{1});
    EXPECT_FALSE(listing->IsLoading().Value());
}

TEST_F(ListingModelTest, AWithdrawalGivesTheItemAndTheFeeBackAndRemovesThatCard) {
    file.listings = {OpenListing(3, "shoe"), OpenListing(5, "dress"), OpenListing(8, "hat")};
    Install();
    LoadListings();
    listingCounts.clear();

    const auto returned = Cancel(5);
    ASSERT_EQ(returned.size(), 1u);
    ASSERT_NE(returned[0].Master, nullptr);
    EXPECT_EQ(returned[0].Master->ItemId(), "dress");
    EXPECT_EQ(returned[0].Count, 1);
    EXPECT_EQ(Owned("dress"), 2);
    EXPECT_EQ(Total(), "15");
    EXPECT_EQ(CardIds(), (std::vector<std::int64_t>{3, 8}));
    EXPECT_EQ(listingCounts, std::vector<int>{2});
    EXPECT_TRUE(cancelErrors.empty());
    ASSERT_EQ(Requests<pb::CancelTradeRequest>(CancelMethod).size(), 1u);
    EXPECT_EQ(Requests<pb::CancelTradeRequest>(CancelMethod)[0].trade_id(), 5);

    // The server agrees: the listing is gone.
    LoadListings();
    EXPECT_EQ(CardIds(), (std::vector<std::int64_t>{3, 8}));
}

TEST_F(ListingModelTest, AWithdrawalAfterAReloadRemovesTheCardOfItsIdWhereverItNowIs) {
    file.listings = {OpenListing(3, "shoe"), OpenListing(5, "dress"), OpenListing(8, "hat")};
    Install();
    LoadListings();
    // Listing 3 went elsewhere meanwhile: the cards move up by one.
    server->trades().Change([](LocalServer::TradeBook& book) { book.listings.erase(book.listings.begin()); });
    LoadListings();
    ASSERT_EQ(CardIds(), (std::vector<std::int64_t>{5, 8}));

    Cancel(8);
    EXPECT_EQ(CardIds(), std::vector<std::int64_t>{5});
    EXPECT_EQ(Owned("hat"), 1);
    EXPECT_EQ(Owned("dress"), 1);
}

TEST_F(ListingModelTest, RefusedWithdrawalsReportTheirResultAndOnlyAGoneListingLosesItsCard) {
    struct Case {
        const char* name;
        pb::CancelTradeResponse::ResultType result;
        std::vector<std::int64_t> cardsAfter;
    };
    const Case cases[] = {
        {"gone on the server", pb::CancelTradeResponse::NOT_FOUND_TRADE, {8}},
        {"refused", pb::CancelTradeResponse::FAILED, {5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file.listings = {OpenListing(5, "dress"), OpenListing(8, "hat")};
        Install();
        LoadListings();
        cancelErrors.clear();
        listingCounts.clear();
        pb::CancelTradeResponse reply;
        reply.set_result(c.result);
        server->rpcScript().ForceNextReply(CancelMethod, std::make_shared<pb::CancelTradeResponse>(reply));
        EXPECT_TRUE(Cancel(5).empty());
        EXPECT_EQ(CardIds(), c.cardsAfter);
        EXPECT_EQ(cancelErrors, std::vector<pb::CancelTradeResponse::ResultType>{c.result});
        EXPECT_EQ(listingCounts.size(), c.cardsAfter.size() == 1 ? 1u : 0u);
        EXPECT_EQ(Owned("dress"), 1);
        EXPECT_EQ(Total(), "10");
    }
}

TEST_F(ListingModelTest, TheServerRefusesAnotherUsersListingAndTheCardsStay) {
    file.listings = {OpenListing(5, "dress"), OpenListing(6, "hat", "st")};
    Install();
    LoadListings();
    EXPECT_TRUE(Cancel(6).empty());
    EXPECT_EQ(cancelErrors, std::vector<pb::CancelTradeResponse::ResultType>{pb::CancelTradeResponse::NOT_FOUND_TRADE});
    EXPECT_EQ(CardIds(), std::vector<std::int64_t>{5});
    EXPECT_TRUE(listingCounts.size() == 1u);
}

TEST_F(ListingModelTest, OnlyItemsTheInventoryGainedAreReturned) {
    file.listings = {OpenListing(5, "dress")};
    Install();
    LoadListings();
    // "gift" is owned twice, yet the reply adds none of it: it is not returned.
    pb::CancelTradeResponse reply;
    reply.set_result(pb::CancelTradeResponse::SUCCESS);
    auto* dress = reply.add_item_list();
    dress->set_item_id("dress");
    dress->set_amount(1);
    auto* gift = reply.add_item_list();
    gift->set_item_id("gift");
    gift->set_amount(0);
    auto* hat = reply.add_item_list();
    hat->set_item_id("hat");
    hat->set_amount(2);
    reply.mutable_wallet()->set_primary_paid_coin("1");
    reply.mutable_wallet()->set_primary_free_coin("14");
    server->rpcScript().ForceNextReply(CancelMethod, std::make_shared<pb::CancelTradeResponse>(reply));

    const auto returned = Cancel(5);
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_EQ(returned[0].Master->ItemId(), "dress");
    EXPECT_EQ(returned[1].Master->ItemId(), "hat");
    EXPECT_EQ(returned[1].Count, 2);
    EXPECT_EQ(Owned("gift"), 2);
    EXPECT_EQ(Owned("hat"), 2);
    EXPECT_EQ(Total(), "15");
}

TEST_F(ListingModelTest, ASecondWithdrawalWhileTheFirstIsAnsweringIsDropped) {
    file.listings = {OpenListing(5, "dress"), OpenListing(8, "hat")};
    Install();
    LoadListings();
    Hold(CancelMethod);
    auto first = listing->CancelListingAsync(5, {});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(CancelMethod) > 0; }));
    auto second = listing->CancelListingAsync(5, {});
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result().empty());
    server->rpcScript().Release(CancelMethod);
    ASSERT_TRUE(Settle([&] { return first.IsCompleted(); }));
    EXPECT_EQ(first.Result().size(), 1u);
    EXPECT_EQ(CallsOf(CancelMethod), 1u);
    EXPECT_TRUE(cancelErrors.empty());
    EXPECT_EQ(Owned("dress"), 2);
    // Once answered, the id may be sent again: the server says it is gone.
    EXPECT_TRUE(Cancel(5).empty());
    EXPECT_EQ(cancelErrors, std::vector<pb::CancelTradeResponse::ResultType>{pb::CancelTradeResponse::NOT_FOUND_TRADE});
    EXPECT_EQ(CardIds(), std::vector<std::int64_t>{8});
}

TEST_F(ListingModelTest, WithoutListingsOrAClientAWithdrawalSendsNothing) {
    file.listings = {OpenListing(5, "dress")};
    Install();
    EXPECT_TRUE(Cancel(5).empty());
    LoadListings();
    withClient = false;
    EXPECT_TRUE(Cancel(5).empty());
    EXPECT_EQ(cancelErrors, (std::vector<pb::CancelTradeResponse::ResultType>{pb::CancelTradeResponse::NONE,
                                                                              pb::CancelTradeResponse::NONE}));
    EXPECT_EQ(CallsOf(CancelMethod), 0u);
    EXPECT_EQ(CardIds(), std::vector<std::int64_t>{5});
}

TEST_F(ListingModelTest, DisposedWhileALoadOrAWithdrawalIsPendingNothingIsPublished) {
    file.listings = {OpenListing(5, "dress")};
    Install();
    for (const char* method : {MyListMethod, CancelMethod}) {
        SCOPED_TRACE(method);
        listing = std::make_unique<Tamsine::Trade::TradeTopListingModel>(
            [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; }, &items, &inventory, &wallet, &me,
            &follows, &fans, nullptr);
        LoadListings();
        std::vector<int> counts;
        int errors = 0;
        Engine::CompositeDisposable watching;
        listing->ListingCountObservable().Subscribe([&](int count) { counts.push_back(count); }).AddTo(watching);
        listing->CancelErrorObservable().Subscribe([&](auto) { ++errors; }).AddTo(watching);
        Hold(method);
        const bool load = method == std::string(MyListMethod);
        auto loading = load ? listing->LoadListingAsync({}) : Engine::Tasks::CompletedTask();
        auto cancelling = load ? Engine::Tasks::FromResult(std::vector<Tamsine::UserItemChange>{})
                               : listing->CancelListingAsync(5, {});
        ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(method) > 0; }));
        listing.reset();
        server->rpcScript().Release(method);
        ASSERT_TRUE(Settle([&] { return loading.IsCompleted() && cancelling.IsCompleted(); }));
        EXPECT_TRUE(cancelling.Result().empty());
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(Owned("dress"), 1);
        EXPECT_TRUE(counts.empty());
    }
}

TEST_F(ListingModelTest, AListenerThatDisposesTheModelOnTheNewListIsSafe) {
    file.listings = {OpenListing(5, "dress"), OpenListing(8, "hat")};
    Install();
    LoadListings();
    bool disposed = false;
    listing->ViewModel()
        .Subscribe([&](const Tamsine::Trade::TradeTopListingModel::Listings& cards) {
            if (cards && cards->size() == 1 && !disposed) {
                disposed = true;
                listing->Dispose();
            }
        })
        .AddTo(subscriptions);
    listingCounts.clear();
    Cancel(5);
    EXPECT_TRUE(disposed);
    EXPECT_TRUE(listingCounts.empty());
}

}  // namespace
}  // namespace TradeTabsTesting

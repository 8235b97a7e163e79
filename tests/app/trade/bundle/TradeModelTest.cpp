// The trade data bundle against the local server: the trade information it loads (and keeps when
// a load fails or the bundle goes meanwhile), the two tab counts that follow what its models
// learn once information is there, the listing count after a new listing, a fresh listing on
// the information's fee and terms, and disposal of the six models.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/user/UserWishModel.h"
#include "tests/app/trade/tabs/TradeTabsFixture.h"

namespace TradeBundleTesting {
namespace {

using namespace TradeTabsTesting;
using Tamsine::Trade::TradeModel;

// Full gRPC method paths, the keys by which the server's script holds or fails calls and by which
// CallsOf counts them.
constexpr const char* InfoMethod = "/pb.TradeService/GetTradeInfo";
constexpr const char* ListingMethod = "/pb.TradeService/Listing";

// Builds a fresh bundle on the fixture's services for each test. Tests change file, call Install
// and then load; the starting counts are 4 not received and 2 listings.
class TradeModelTest : public TradeTabsFixture {
protected:
    void SetUp() override {
        TradeTabsFixture::SetUp();
        file.info.set_not_received_count(4);
        file.info.set_listing_count(2);
        file.info.set_history_expire_days(30);
        // The client comes from a callback, so a test can take it away by clearing withClient
        // after the bundle exists. The bundle also gets pointers to fixture members and must not
        // outlive them.
        bundle = std::make_unique<TradeModel>(
            &items, [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return withClient ? core : nullptr; },
            &inventory, &wallet, &me, &follows, &wishes, &fans, nullptr);
    }
    void TearDown() override {
        // The bundle goes first, while the services it points to and the base fixture are still
        // up.
        bundle.reset();
        TradeTabsFixture::TearDown();
    }

    // Whether the load yielded true; false also when it did not end in time.
    bool LoadInfo() {
        auto loading = bundle->TryLoadTradeInfoAsync();
        EXPECT_TRUE(Settle([&] { return loading.IsCompleted(); })) << "no answer in time";
        // Result is read only after completion; after a timeout the short circuit yields false.
        return loading.IsCompleted() && loading.Result();
    }
    // Waits for the load to end but does not look at its outcome, so it also serves for a disposed
    // model.
    void LoadBundleListings() {
        auto loading = bundle->TopListingModel().LoadListingAsync({});
        EXPECT_TRUE(Settle([&] { return loading.IsCompleted(); })) << "no answer in time";
    }
    void LoadBundleHistory() {
        auto loading = bundle->TopHistoryModel().LoadTradeHistoryAsync(true, {});
        EXPECT_TRUE(Settle([&] { return loading.IsCompleted(); })) << "no answer in time";
    }
    // The counts as the tab bar reads them: not-received, listings.
    std::vector<int> Counts() const {
        // An empty vector stands for no information yet and equals no pair of counts.
        const auto info = bundle->TradeInfo();
        if (!info) return {};
        return {info->NotReceivedTradeCount().Value(), info->ListingCount().Value()};
    }

    // Declared before bundle, so it is destroyed after it.
    Tamsine::UserWishModel wishes;
    std::unique_ptr<TradeModel> bundle;
};

// Follows both counts through each source: dropped before the first load, then {4, 2} from the
// reply, {4, 1} from the listings tab, {1, 2} from the history page and {0, 2} after the receipt.
TEST_F(TradeModelTest, CountsBeforeTheFirstLoadAreDroppedAndTheLoadShowsTheReplysCounts) {
    file.listings = {OpenListing(3, "shoe")};
    file.history[Self] = {Entry(9, pb::TradeHistoryStatus::COMPLETED, Self, "st", 1767355200000, true)};
    Install();
    LoadBundleListings();
    LoadBundleHistory();
    EXPECT_EQ(bundle->TradeInfo(), nullptr);

    ASSERT_TRUE(LoadInfo());
    ASSERT_NE(bundle->TradeInfo(), nullptr);
    EXPECT_EQ(Counts(), (std::vector<int>{4, 2})) << "the reply's counts, not the dropped ones";
    EXPECT_EQ(bundle->TradeInfo()->HistoryExpireDays(), 30);
    EXPECT_EQ(bundle->TradeInfo()->ListingFee(), ListingFee);
    ASSERT_EQ(CallsOf(InfoMethod), 1u);

    // Now each model's count reaches the information: the listings tab, the history page, the receipt.
    LoadBundleListings();
    EXPECT_EQ(Counts(), (std::vector<int>{4, 1}));
    file.listings = {OpenListing(3, "shoe"), OpenListing(4, "hat")};
    Install();
    LoadBundleHistory();
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2})) << "the history page carries both counts";

    const auto& rows = bundle->TopHistoryModel().DataList();
    ASSERT_EQ(rows.Count(), 1);
    // The list holds rows by their base type; the cast gives null for another kind of row, which
    // the check below catches.
    const auto* row = dynamic_cast<const Tamsine::UI::TradeTopHistoryListItem::Data*>(rows[0].get());
    ASSERT_TRUE(row && row->viewModel);
    // ReceiveAsync works on the view model set here, so this has to come first.
    bundle->HistoryModel().InitViewModel(*row->viewModel);
    auto receiving = bundle->HistoryModel().ReceiveAsync({});
    ASSERT_TRUE(Settle([&] { return receiving.IsCompleted(); }));
    EXPECT_EQ(Counts(), (std::vector<int>{0, 2}));
}

// Each successful load makes a new information object, and the models' counts move to it. The
// replaced one stays readable for its holders, frozen at 1 listing while the new one goes from 5
// to 0.
TEST_F(TradeModelTest, ASecondLoadReplacesTheInformationAndTheOldOneStopsMoving) {
    file.listings = {OpenListing(3, "shoe")};
    Install();
    ASSERT_TRUE(LoadInfo());
    const auto first = bundle->TradeInfo();
    LoadBundleListings();
    EXPECT_EQ(first->ListingCount().Value(), 1);

    file.info.set_not_received_count(7);
    file.info.set_listing_count(5);
    file.info.set_listing_fee(9);
    Install();
    ASSERT_TRUE(LoadInfo());
    const auto second = bundle->TradeInfo();
    ASSERT_NE(second, first);
    EXPECT_EQ(Counts(), (std::vector<int>{7, 5})) << "the counts restart from the new reply";
    EXPECT_EQ(second->ListingFee(), 9);

    file.listings = {};
    Install();
    LoadBundleListings();
    EXPECT_EQ(second->ListingCount().Value(), 0);
    EXPECT_EQ(first->ListingCount().Value(), 1) << "whoever holds the old one keeps it as it was";
}

// Goes through the ways a load can yield false. None of them clears or replaces the information:
// it stays null before the first success and the loaded object afterwards.
TEST_F(TradeModelTest, WithoutAClientAfterAFailedCallOrADisposalTheLoadYieldsFalseAndKeepsWhatWasThere) {
    Install();
    withClient = false;
    EXPECT_FALSE(LoadInfo());
    EXPECT_EQ(bundle->TradeInfo(), nullptr);
    EXPECT_EQ(CallsOf(InfoMethod), 0u);

    withClient = true;
    ASSERT_TRUE(LoadInfo());
    const auto loaded = bundle->TradeInfo();
    LocalServer::RpcOutcome failing;
    failing.code = grpc::StatusCode::UNAVAILABLE;
    // The scripted failure is queued for the next call of this method, after the successful load
    // above.
    server->rpcScript().Enqueue(InfoMethod, failing);
    file.info.set_listing_fee(99);
    Install();
    EXPECT_FALSE(LoadInfo());
    EXPECT_EQ(bundle->TradeInfo(), loaded);

    // Disposed while the reply is on its way: the load ends false, and so does any later one.
    Hold(InfoMethod);
    auto pending = bundle->TryLoadTradeInfoAsync();
    // Waiting until the server holds the call makes sure the disposal falls in the middle of the
    // load and not before the request was sent.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(InfoMethod) > 0; }));
    bundle->Dispose();
    server->rpcScript().Release(InfoMethod);
    ASSERT_TRUE(Settle([&] { return pending.IsCompleted(); }));
    EXPECT_FALSE(pending.Result());
    EXPECT_EQ(bundle->TradeInfo(), loaded);
    EXPECT_FALSE(LoadInfo());
    EXPECT_TRUE(bundle->IsDisposed());
    // A second Dispose has to be harmless; the destructor still runs after it in TearDown.
    bundle->Dispose();
}

// Here the bundle itself is gone when the reply arrives, so the rest of the load must not touch
// it. The pending result outlives the bundle and ends as false, not as an exception.
TEST_F(TradeModelTest, DestroyingTheBundleDuringALoadEndsTheLoadQuietly) {
    Install();
    Hold(InfoMethod);
    auto pending = bundle->TryLoadTradeInfoAsync();
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(InfoMethod) > 0; }));
    bundle.reset();
    server->rpcScript().Release(InfoMethod);
    ASSERT_TRUE(Settle([&] { return pending.IsCompleted(); }));
    EXPECT_FALSE(pending.Result());
}

TEST_F(TradeModelTest, ANewListingLeavesTheCountToTheListingTabsReload) {
    // Two listings are open already; the user adds a third.
    file.listings = {OpenListing(3, "shoe"), OpenListing(4, "hat")};
    Install();
    ASSERT_TRUE(LoadInfo());
    EXPECT_EQ(Counts(), (std::vector<int>{4, 2}));

    bundle->ClearListingModel();
    auto& listingFlow = bundle->ListingModel();
    listingFlow.SelectListingItem("dress");
    listingFlow.SelectWishItem("want_a");
    // Each step has to end before the next begins; the three steps carry the flow from the chosen
    // items to the point where it can be listed.
    for (int i = 0; i < 3; ++i) {
        auto next = listingFlow.IncreaseStepAsync({});
        ASSERT_TRUE(Settle([&] { return next.IsCompleted(); }));
    }
    auto listed = listingFlow.ListingAsync({});
    ASSERT_TRUE(Settle([&] { return listed.IsCompleted(); }));
    ASSERT_EQ(listed.Result(), pb::ListingResponse::SUCCESS);
    ASSERT_EQ(CallsOf(ListingMethod), 1u);
    EXPECT_EQ(Counts(), (std::vector<int>{4, 2})) << "a listing alone does not know how many are open";

    // The reload brings the two listings from file and the new one, hence 3.
    LoadBundleListings();
    EXPECT_EQ(Counts(), (std::vector<int>{4, 3})) << "the server's list says";
}

TEST_F(TradeModelTest, AFreshListingTakesTheFeeAndTermsOfTheCurrentInformation) {
    file.info.set_listing_fee(7);
    file.info.set_expire_days(3);
    // Differs from the general term of 3 days, so that mixing up the two would show in the time
    // span below.
    file.info.set_private_expire_days(1);
    Install();
    bundle->ClearListingModel();
    EXPECT_EQ(bundle->ListingModel().ListingViewModel(), nullptr) << "nothing to start from before a load";

    ASSERT_TRUE(LoadInfo());
    // The view model is made when the flow is cleared, from the information held at that moment;
    // loading alone does not fill in the earlier empty one.
    bundle->ClearListingModel();
    const auto flow = bundle->ListingModel().ListingViewModel();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->ListingFee(), 7);
    EXPECT_EQ(flow->ListingTermTimeSpan(), Engine::TimeSpan::FromDays(3));

    bundle->ListingModel().SelectListingItem("dress");
    bundle->ClearListingModel();
    EXPECT_NE(bundle->ListingModel().ListingViewModel(), flow) << "each call starts afresh";
}

// After disposal the listing flow is empty, a listings load ends without a call, and the
// information keeps its last counts.
TEST_F(TradeModelTest, DisposalEndsTheModelsAndTheCounts) {
    file.listings = {OpenListing(3, "shoe")};
    Install();
    ASSERT_TRUE(LoadInfo());
    bundle->ClearListingModel();
    ASSERT_NE(bundle->ListingModel().ListingViewModel(), nullptr);
    const auto info = bundle->TradeInfo();
    bundle->Dispose();
    EXPECT_EQ(bundle->ListingModel().ListingViewModel(), nullptr);
    LoadBundleListings();
    EXPECT_EQ(CallsOf(MyListMethod), 0u) << "a disposed listings model sends nothing";
    // Still the reply's 2; had the reload gone through, the single listing in file would have made
    // it 1.
    EXPECT_EQ(info->ListingCount().Value(), 2);
}

}  // namespace
}  // namespace TradeBundleTesting

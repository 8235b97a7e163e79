#include <gtest/gtest.h>

#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/app/trade/tabs/TradeTabsFixture.h"

namespace TradeTabsTesting {
namespace {

using HistoryModelTest = TradeTabsFixture;
using Filter = Tamsine::Trade::TradeTopHistoryModel::Filter;

constexpr std::int64_t Noon = 1767355200000;  // 2026-01-02 12:00 UTC
constexpr std::int64_t Hour = 3600000;

// Five entries of the user's: two own listings (one taken, one expired and waiting), two trades
// taken from "st", and a cancelled private listing to "fr".
void SeedHistory(LocalServer::TradeFile& file) {
    file.history[Self] = {
        Entry(11, pb::TradeHistoryStatus::COMPLETED, Self, "st", Noon - 1 * Hour, true),
        Entry(12, pb::TradeHistoryStatus::EXPIRED, Self, "", Noon - 2 * Hour, true, "hat"),
        Entry(13, pb::TradeHistoryStatus::COMPLETED, "st", Self, Noon - 3 * Hour, false, "shoe"),
        Entry(14, pb::TradeHistoryStatus::CANCELED, Self, "", Noon - 4 * Hour, false, "gift", pb::TradeOpenType::PRIVATE,
              "fr"),
        Entry(15, pb::TradeHistoryStatus::COMPLETED, "st", Self, Noon - 5 * Hour, false, "hat"),
    };
    file.pageSize = 2;
}

TEST_F(HistoryModelTest, PagesFollowTheCursorToTheEndAndEveryPageRepublishesBothCounts) {
    SeedHistory(file);
    file.listings = {OpenListing(3, "dress")};
    Install();
    EXPECT_EQ(history->FilterType().Value(), pb::GetTradeHistoryListRequest::ALL);

    LoadHistory(true);
    EXPECT_EQ(HistoryIds(), (std::vector<std::int64_t>{11, 12}));
    LoadHistory(false);
    LoadHistory(false);
    EXPECT_EQ(HistoryIds(), (std::vector<std::int64_t>{11, 12, 13, 14, 15}));
    EXPECT_EQ(notReceivedCounts, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(historyListingCounts, (std::vector<int>{1, 1, 1}));
    // Row ids count on and are never reused.
    std::vector<std::uint64_t> rowIds;
    for (const auto* row : Rows()) rowIds.push_back(row->id);
    EXPECT_EQ(rowIds, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));

    // After the last page a more-load sends nothing.
    LoadHistory(false);
    const auto requests = Requests<pb::GetTradeHistoryListRequest>(HistoryMethod);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].offset_id(), "");
    EXPECT_NE(requests[1].offset_id(), "");
    EXPECT_NE(requests[2].offset_id(), requests[1].offset_id());

    LoadHistory(true);
    EXPECT_EQ(HistoryIds(), (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(Rows()[0]->id, 6u);
}

TEST_F(HistoryModelTest, EachFilterSendsItsTypeFromTheFirstPage) {
    SeedHistory(file);
    file.pageSize = 10;
    Install();
    struct Case {
        Filter filter;
        std::vector<std::int64_t> ids;
    };
    const Case cases[] = {
        {pb::GetTradeHistoryListRequest::LISTING, {11, 12, 14}},
        {pb::GetTradeHistoryListRequest::TRADE, {13, 15}},
        {pb::GetTradeHistoryListRequest::NOT_RECEIVED, {11, 12}},
        {pb::GetTradeHistoryListRequest::ALL, {11, 12, 13, 14, 15}},
    };
    LoadHistory(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter));
        history->ChangeFilterType(c.filter);
        EXPECT_EQ(history->FilterType().Value(), c.filter);
        LoadHistory(true);
        EXPECT_EQ(HistoryIds(), c.ids);
        const auto last = Requests<pb::GetTradeHistoryListRequest>(HistoryMethod).back();
        EXPECT_EQ(last.filter_type(), c.filter);
        EXPECT_EQ(last.offset_id(), "");
    }
}

TEST_F(HistoryModelTest, AFilterChosenDuringALoadReloadsOnceWhenThePageEnds) {
    SeedHistory(file);
    Install();
    Hold(HistoryMethod);
    auto first = history->LoadTradeHistoryAsync(true, {});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(HistoryMethod) > 0; }));
    history->ChangeFilterType(pb::GetTradeHistoryListRequest::TRADE);
    auto second = history->LoadTradeHistoryAsync(true, {});
    history->ChangeFilterType(pb::GetTradeHistoryListRequest::NOT_RECEIVED);
    auto third = history->LoadTradeHistoryAsync(true, {});
    auto more = history->LoadTradeHistoryAsync(false, {});
    EXPECT_TRUE(second.IsCompleted() && third.IsCompleted() && more.IsCompleted());
    server->rpcScript().Release(HistoryMethod);
    ASSERT_TRUE(Settle([&] { return first.IsCompleted(); }));

    const auto requests = Requests<pb::GetTradeHistoryListRequest>(HistoryMethod);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].filter_type(), pb::GetTradeHistoryListRequest::NOT_RECEIVED);
    EXPECT_EQ(requests[1].offset_id(), "");
    // Only the rows of the filter shown, and the counts of the page kept.
    EXPECT_EQ(HistoryIds(), (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(notReceivedCounts, std::vector<int>{2});
    EXPECT_FALSE(history->IsLoading().Value());
}

TEST_F(HistoryModelTest, FailedPagesKeepTheListAndTheCounts) {
    SeedHistory(file);
    Install();
    LoadHistory(true);
    LocalServer::RpcOutcome failing;
    failing.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(HistoryMethod, failing);
    LoadHistory(false);
    EXPECT_EQ(HistoryIds(), (std::vector<std::int64_t>{11, 12}));
    // The cursor did not move: the next more-load asks for the same page.
    LoadHistory(false);
    EXPECT_EQ(HistoryIds(), (std::vector<std::int64_t>{11, 12, 13, 14}));
    withClient = false;
    LoadHistory(false);
    EXPECT_EQ(HistoryIds().size(), 4u);
    EXPECT_EQ(notReceivedCounts.size(), 2u);
    EXPECT_FALSE(history->IsLoading().Value());
}

TEST_F(HistoryModelTest, DisposedDuringAPageNothingIsAddedOrPublished) {
    SeedHistory(file);
    Install();
    Hold(HistoryMethod);
    auto loading = history->LoadTradeHistoryAsync(true, {});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(HistoryMethod) > 0; }));
    history->Dispose();
    server->rpcScript().Release(HistoryMethod);
    ASSERT_TRUE(Settle([&] { return loading.IsCompleted(); }));
    EXPECT_EQ(history->DataList().Count(), 0);
    EXPECT_TRUE(notReceivedCounts.empty());
    auto after = history->LoadTradeHistoryAsync(true, {});
    EXPECT_TRUE(after.IsCompleted());
}

TEST_F(HistoryModelTest, AListenerOfTheCountsMayDisposeTheModel) {
    SeedHistory(file);
    Install();
    history->NotReceivedTradeCountObservable().Subscribe([&](int) { history->Dispose(); }).AddTo(subscriptions);
    LoadHistory(true);
    EXPECT_EQ(notReceivedCounts, std::vector<int>{2});
    EXPECT_TRUE(historyListingCounts.empty());
}

// What a row shows: the item and the other party by status, audience and side.
TEST_F(HistoryModelTest, ConvertedEntriesShowTheItemAndTheOtherPartyOfTheirSide) {
    struct Case {
        const char* name;
        pb::TradeHistoryInfo entry;
        const char* shownItem;  // null: none
        const char* shownUser;  // null: none
        bool mine;
    };
    const Case cases[] = {
        {"own listing taken: the item received and the taker",
         Entry(1, pb::TradeHistoryStatus::COMPLETED, Self, "st", Noon), "want_a", "st", true},
        {"another's listing taken: the listed item and the lister",
         Entry(2, pb::TradeHistoryStatus::COMPLETED, "st", Self, Noon), "dress", "st", false},
        {"own private listing expired: the named user",
         Entry(3, pb::TradeHistoryStatus::EXPIRED, Self, "", Noon, true, "hat", pb::TradeOpenType::PRIVATE, "fr"), "hat",
         "fr", true},
        {"own private listing cancelled: the named user",
         Entry(4, pb::TradeHistoryStatus::CANCELED, Self, "", Noon, false, "hat", pb::TradeOpenType::PRIVATE, "fr"),
         "hat", "fr", true},
        {"own public listing expired untaken: nobody",
         Entry(5, pb::TradeHistoryStatus::EXPIRED, Self, "", Noon, true, "hat"), "hat", nullptr, true},
        {"no listed item", Entry(6, pb::TradeHistoryStatus::EXPIRED, Self, "", Noon, true, ""), nullptr, nullptr, true},
        {"a listed item the master lacks", Entry(7, pb::TradeHistoryStatus::CANCELED, Self, "", Noon, false, "ghost"),
         nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = history->ConvertViewModel(c.entry);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->tradeId, c.entry.trade_id());
        EXPECT_EQ(model->isMyListingTrade, c.mine);
        EXPECT_EQ(model->tradeStatus, c.entry.status());
        EXPECT_EQ(model->canReceive, c.entry.can_receive());
        EXPECT_EQ(model->tradeEndTime, Noon);
        EXPECT_EQ(model->listingTargetType, c.entry.open_type());
        const auto& item = model->ListShowItemMasterData();
        if (c.shownItem) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->ItemId(), c.shownItem);
        } else {
            EXPECT_EQ(item, nullptr);
        }
        const auto& user = model->TradedUserProfileSummary();
        if (c.shownUser) {
            ASSERT_NE(user, nullptr);
            EXPECT_EQ(user->Basic().Mid(), c.shownUser);
        } else {
            EXPECT_EQ(user, nullptr);
        }
        ASSERT_EQ(model->wishItemMasterDataList.size(), 1u);
        EXPECT_EQ(model->wishItemMasterDataList[0]->ItemMasterData()->ItemId(), "want_a");
    }
}

TEST_F(HistoryModelTest, TheSignedInUsersCardIsMarkedAsOwn) {
    const auto model = history->ConvertViewModel(Entry(2, pb::TradeHistoryStatus::COMPLETED, "st", Self, Noon));
    ASSERT_NE(model->tradedUserProfile, nullptr);
    EXPECT_TRUE(model->tradedUserProfile->Basic().IsSelf());
    EXPECT_FALSE(model->listingUserProfile->Basic().IsSelf());
}

}  // namespace
}  // namespace TradeTabsTesting

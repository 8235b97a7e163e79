/*
 * Checks the model that collects what a finished trade left waiting, and the history entry it
 * holds. A test builds a row with HistoryRow, hands it to InitViewModel, scripts or holds the
 * server's answer, and then starts the receipt. The outcome is read back from the inventory, the
 * wallet, the entry's CanReceive flag and the lists the fixture fills from the model's
 * observables. The answer has to be scripted before the call starts, because it applies to the
 * next call of that method.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeHistoryViewModel.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/app/trade/trading/TradeTradingFixture.h"

namespace TradeTradingTesting {
namespace {

using Tamsine::Trade::TradeHistoryViewModel;
using Status = pb::TradeHistoryStatus;

class TradeHistoryModelTest : public TradeTradingFixture {
protected:
    // The wallet is fixed at 10 paid and 60 free. Tests that start from 10 + 30 = 40 expect 70
    // afterwards, which shows that the reply's balances replace the old ones; adding them would
    // give 110.
    static pb::ReceiveTradeItemResponse Received(std::vector<std::pair<std::string, int>> got, int notReceived) {
        pb::ReceiveTradeItemResponse reply;
        reply.set_result(pb::ReceiveTradeItemResponse::SUCCESS);
        for (const auto& [id, amount] : got) {
            auto* item = reply.add_item_list();
            item->set_item_id(id);
            item->set_amount(amount);
        }
        reply.set_not_received_count(notReceived);
        *reply.mutable_wallet() = WalletOf("10", "60");
        return reply;
    }
    // A card is null when a row has no counterpart. "-" stands for that, so a table can hold plain
    // strings and no null is dereferenced.
    static std::string MidOf(const TradeHistoryViewModel::UserCard& card) { return card ? card->Basic().Mid() : "-"; }
};

TEST_F(TradeHistoryModelTest, TheCounterpartIsTheNamedUserOfAnUntakenPrivateListingElseTheOtherSide) {
    struct Case {
        const char* name;
        Status::Enum status;
        bool mine;
        pb::TradeOpenType::Enum audience;
        bool withTaker;
        const char* counterpart;
    };
    // In the third case HistoryRow also sets the user as taker, yet the named user wins because
    // the listing was not completed. In the fourth both exist and COMPLETED picks the taker. In
    // the sixth the user is the taker, so the other side is the lister "st". The last has neither
    // a named user nor a taker.
    const Case cases[] = {
        {"my private listing cancelled", Status::CANCELED, true, pb::TradeOpenType::PRIVATE, false, "named"},
        {"my private listing expired", Status::EXPIRED, true, pb::TradeOpenType::PRIVATE, false, "named"},
        {"another's private listing expired", Status::EXPIRED, false, pb::TradeOpenType::PRIVATE, true, "named"},
        {"my private listing taken", Status::COMPLETED, true, pb::TradeOpenType::PRIVATE, true, "taker"},
        {"my public listing taken", Status::COMPLETED, true, pb::TradeOpenType::PUBLIC, true, "taker"},
        {"another's listing I took", Status::COMPLETED, false, pb::TradeOpenType::FRIEND, true, "st"},
        {"my public listing expired", Status::EXPIRED, true, pb::TradeOpenType::PUBLIC, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = HistoryRow(c.status, c.mine, false, c.audience, c.withTaker);
        TradeHistoryViewModel entry(*row);
        EXPECT_EQ(MidOf(entry.TradedUserProfile()), c.counterpart);
        EXPECT_EQ(MidOf(row->TradedUserProfileSummary()), c.counterpart) << "the row shows the same user";
    }
}

TEST_F(TradeHistoryModelTest, AnEntryCopiesTheRowAndReplacesThePreviousOne) {
    const auto row = HistoryRow(Status::COMPLETED, true, true, pb::TradeOpenType::PUBLIC);
    history->InitViewModel(*row);
    const auto entry = history->HistoryViewModel();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->CanReceive().Value());
    EXPECT_EQ(entry->TradeId(), 9);
    EXPECT_EQ(entry->TradeStatus(), Status::COMPLETED);
    EXPECT_TRUE(entry->IsMyListingTrade());
    EXPECT_EQ(entry->TradeEndTime(), 1767323400000);
    EXPECT_EQ(entry->ListedItemMasterData()->ItemId(), "dress");
    // HistoryRow sets a traded item only for COMPLETED, so this needs the status chosen above.
    EXPECT_EQ(entry->TradedItemMasterData()->ItemId(), "want_a");
    EXPECT_EQ(entry->WishItemMasterDataList().size(), 2u);

    int oldEnded = 0;
    // The second callback runs when the stream completes. Replacing the entry must end the old
    // one's streams, or a view bound to it would wait for values that no longer come.
    entry->CanReceive().Subscribe([](bool) {}, [&] { ++oldEnded; });
    history->InitViewModel(*HistoryRow(Status::EXPIRED, true, false, pb::TradeOpenType::PUBLIC, false, 10));
    EXPECT_EQ(oldEnded, 1);
    EXPECT_FALSE(history->HistoryViewModel()->CanReceive().Value());
}

TEST_F(TradeHistoryModelTest, AReceiptAddsEveryItemTakesTheWalletAndClearsTheFlag) {
    wallet.UpdateCoin("10", "30");
    history->InitViewModel(*HistoryRow(Status::EXPIRED, true, true, pb::TradeOpenType::PUBLIC, false));
    AnswerReceive(Received({{"dress", 1}, {"gift", 2}}, 3));
    const auto changes = Receive();

    const auto requests = Requests<pb::ReceiveTradeItemRequest>(ReceiveMethod);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].trade_id(), 9);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Master->ItemId(), "dress");
    EXPECT_EQ(changes[0].Count, 1);
    EXPECT_EQ(changes[1].Master->ItemId(), "gift");
    EXPECT_EQ(changes[1].Count, 2);
    // An item that was never held counts as -1, not 0. One received copy must still give 1, so the
    // amount can't simply be added to that -1.
    EXPECT_EQ(Owned("dress"), 1);
    EXPECT_EQ(Owned("gift"), 2);
    EXPECT_EQ(Total(), "70");
    EXPECT_FALSE(history->HistoryViewModel()->CanReceive().Value());
    EXPECT_EQ(notReceivedCounts, std::vector<std::int32_t>{3});
    EXPECT_TRUE(receiveErrors.empty());
}

TEST_F(TradeHistoryModelTest, AReceiptWithNoItemsStillClearsTheFlagTakesTheWalletAndTellsTheCount) {
    wallet.UpdateCoin("10", "30");
    history->InitViewModel(*HistoryRow(Status::EXPIRED, true, true, pb::TradeOpenType::PUBLIC, false));
    // An empty item list is still a success: flag, wallet and count follow the result code, not
    // the number of items.
    AnswerReceive(Received({}, 0));
    EXPECT_TRUE(Receive().empty());
    EXPECT_FALSE(history->HistoryViewModel()->CanReceive().Value());
    EXPECT_EQ(Total(), "70");
    EXPECT_EQ(notReceivedCounts, std::vector<std::int32_t>{0});
}

TEST_F(TradeHistoryModelTest, AFailedReceiptChangesNothingAndSaysWhy) {
    wallet.UpdateCoin("10", "30");
    history->InitViewModel(*HistoryRow(Status::EXPIRED, true, true, pb::TradeOpenType::PUBLIC, false));
    pb::ReceiveTradeItemResponse refused;
    refused.set_result(pb::ReceiveTradeItemResponse::FAILED);
    AnswerReceive(refused);
    EXPECT_TRUE(Receive().empty());
    // The client is fetched through a lambda that reads this flag when called, so flipping it
    // works on a model that already exists.
    withClient = false;
    EXPECT_TRUE(Receive().empty());
    withClient = true;
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INVALID_ARGUMENT;
    server->rpcScript().Enqueue(ReceiveMethod, failure);
    EXPECT_TRUE(Receive().empty());
    // Only the first attempt got a reply, so its own code is reported. With no client or a failed
    // call there is no result to pass on, and NONE stands in for it.
    EXPECT_EQ(receiveErrors,
              (std::vector<pb::ReceiveTradeItemResponse::ResultType>{pb::ReceiveTradeItemResponse::FAILED,
                                                                     pb::ReceiveTradeItemResponse::NONE,
                                                                     pb::ReceiveTradeItemResponse::NONE}));
    // The flag has to survive a failure, otherwise the user could not try again.
    EXPECT_TRUE(history->HistoryViewModel()->CanReceive().Value());
    EXPECT_EQ(Total(), "40");
    EXPECT_TRUE(notReceivedCounts.empty());
}

TEST_F(TradeHistoryModelTest, ASecondReceiptWhileOneIsSentSendsNothing) {
    history->InitViewModel(*HistoryRow(Status::EXPIRED, true, true, pb::TradeOpenType::PUBLIC, false));
    AnswerReceive(Received({{"dress", 1}}, 0));
    Hold(ReceiveMethod);
    auto first = history->ReceiveAsync({});
    // Waiting until the server holds the call makes sure the first receipt is really under way
    // before the second begins.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ReceiveMethod) > 0; }));
    auto second = history->ReceiveAsync({});
    // Checked without pumping the clock: the second call must return at once with nothing instead
    // of queueing behind the first.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result().empty());
    server->rpcScript().Release(ReceiveMethod);
    ASSERT_TRUE(Settle([&] { return first.IsCompleted(); }));
    // Counted after the first has finished, so a request sent late by the second would show up
    // too.
    EXPECT_EQ(Requests<pb::ReceiveTradeItemRequest>(ReceiveMethod).size(), 1u);
    EXPECT_EQ(Owned("dress"), 1);
    EXPECT_TRUE(receiveErrors.empty());
}

TEST_F(TradeHistoryModelTest, DisposingDuringAReceiptChangesNothing) {
    wallet.UpdateCoin("10", "30");
    history->InitViewModel(*HistoryRow(Status::EXPIRED, true, true, pb::TradeOpenType::PUBLIC, false));
    const auto entry = history->HistoryViewModel();
    Hold(ReceiveMethod);
    auto task = history->ReceiveAsync({});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ReceiveMethod) > 0; }));
    history->Dispose();
    EXPECT_EQ(history->HistoryViewModel(), nullptr);
    // Release is never called here, so the task has to end without the server's answer. An empty
    // result and no error tell the caller nothing was received.
    ASSERT_TRUE(Settle([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result().empty());
    EXPECT_EQ(Owned("dress"), -1);
    EXPECT_EQ(Total(), "40");
    EXPECT_TRUE(receiveErrors.empty());
}

}  // namespace
}  // namespace TradeTradingTesting

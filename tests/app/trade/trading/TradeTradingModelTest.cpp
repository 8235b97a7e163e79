/*
 * Drives a trade from choosing an item to the answer, and checks what each step does to the flow,
 * the inventory and the wallet. A flow runs from SelectItem through Confirm to Complete, and
 * stepping back from SelectItem ends it at None. Only the step out of Confirm sends a request, so
 * tests use ReachConfirm, prepare the answer, and then call NextTrade. The first suite scripts
 * replies, failures and held calls to isolate the model. The second fills the server's trade store
 * and lets the server decide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeTradingViewModel.h"
#include "tests/app/trade/trading/TradeTradingFixture.h"

namespace TradeTradingTesting {
namespace {

using Tamsine::Trade::TradeTradingViewModel;

class TradeTradingModelTest : public TradeTradingFixture {
protected:
    // A trade the server made: the taker's entry and the balances after the fee.
    static pb::TradeResponse Success(bool withHistory = true) {
        // The balances add up to 15, while 30 diamonds less a fee of 30 would leave 0. A total of
        // 15 therefore proves that the wallet came from the reply and was not worked out by the
        // client.
        pb::TradeResponse reply;
        reply.set_result(pb::TradeResponse::SUCCESS);
        *reply.mutable_wallet() = WalletOf("10", "5");
        auto* got = reply.add_item_list();
        got->set_item_id("dress");
        got->set_amount(1);
        // Calling mutable_trade_history already marks the field as present, so both calls stay
        // inside the condition. Otherwise the reply would carry an empty entry instead of none.
        if (withHistory) {
            reply.mutable_trade_history()->set_trade_id(7);
            reply.mutable_trade_history()->set_status(pb::TradeHistoryStatus::COMPLETED);
        }
        return reply;
    }
};

TEST_F(TradeTradingModelTest, NextIsOfferedInSelectItemOnlyWithAChoiceAndAlwaysAtConfirm) {
    struct Case {
        const char* name;
        TradeStepType step;
        std::string selected;
        bool canNext;
    };
    // Confirm is on offer even with an empty id, because only SelectItem looks at the choice. None
    // and Complete stay closed although an id is still set.
    const Case cases[] = {
        {"nothing chosen", TradeStepType::SelectItem, "", false},
        {"an item chosen", TradeStepType::SelectItem, "want_a", true},
        {"confirm", TradeStepType::Confirm, "", true},
        {"left", TradeStepType::None, "want_a", false},
        {"traded", TradeStepType::Complete, "want_a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two properties are set directly, without a model, so combinations a real flow would
        // not reach can be tested as well.
        TradeTradingViewModel viewModel(*Row(), 30);
        viewModel.tradeStep.SetValue(c.step);
        viewModel.selectedItemId.SetValue(c.selected);
        EXPECT_EQ(viewModel.CanNext(), c.canNext);
    }
}

TEST_F(TradeTradingModelTest, AFlowCopiesTheRowAndTheFeeAndStartsAtSelectItem) {
    const auto row = Row(42);
    trading->InitViewModel(*row, 30);
    const auto flow = trading->TradingViewModel();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->TradeStep().Value(), TradeStepType::SelectItem);
    EXPECT_EQ(flow->SelectedItemId().Value(), "");
    EXPECT_EQ(flow->TradeId(), 42);
    EXPECT_EQ(flow->TradingFee(), 30);
    // Compares pointers: the flow shares the row's item data and, on the next line, its user, and
    // does not clone them.
    EXPECT_EQ(flow->ListedItemMasterData(), row->listedItemMasterData);
    EXPECT_EQ(flow->ListingUserProfile(), row->listingUserProfile);
    EXPECT_EQ(flow->ExpireAt(), FarFuture);
    ASSERT_EQ(flow->WishItemMasterDataList().size(), 2u);
    EXPECT_EQ(flow->WishItemMasterDataList()[1]->ItemMasterData()->ItemId(), "want_b");
    // The wish mark stays live from the row.
    wish.SetValue(true);
    EXPECT_TRUE(flow->IsWishListedItem().Value());

    int oldEnded = 0;
    // The second callback counts completions. Opening another flow must end the streams of this
    // one, so that views bound to it are told.
    flow->TradeStep().Subscribe([](TradeStepType) {}, [&] { ++oldEnded; });
    trading->InitViewModel(*Row(43), 40);
    EXPECT_EQ(oldEnded, 1) << "the previous flow is disposed";
    EXPECT_EQ(trading->TradingViewModel()->TradeId(), 43);
}

TEST_F(TradeTradingModelTest, ChoosingTheChosenItemAgainClearsTheChoice) {
    trading->InitViewModel(*Row(), 30);
    const auto flow = trading->TradingViewModel();
    trading->SelectItem("want_a");
    EXPECT_EQ(flow->SelectedItemId().Value(), "want_a");
    EXPECT_TRUE(flow->CanNext());
    // A different id replaces the choice directly; there is no need to clear the old one first.
    trading->SelectItem("want_b");
    EXPECT_EQ(flow->SelectedItemId().Value(), "want_b");
    // The delete mark hands the chosen id back, and so does the detail's deselect.
    trading->SelectItem("want_b");
    EXPECT_EQ(flow->SelectedItemId().Value(), "");
    EXPECT_FALSE(flow->CanNext());
}

TEST_F(TradeTradingModelTest, BackFromSelectItemLeavesTheFlowAndALeftFlowStaysLeft) {
    trading->InitViewModel(*Row(), 30);
    trading->SelectItem("want_a");
    EXPECT_TRUE(trading->IsProgressing());
    NextTrade();
    EXPECT_EQ(TradeStep(), TradeStepType::Confirm);
    EXPECT_TRUE(trading->IsProgressing());
    // Back moves a single step: Confirm to SelectItem, and only from there to None.
    trading->DecreaseTradeStep();
    EXPECT_EQ(TradeStep(), TradeStepType::SelectItem);
    trading->DecreaseTradeStep();
    EXPECT_EQ(TradeStep(), TradeStepType::None);
    EXPECT_FALSE(trading->IsProgressing());
    // None is final. Neither back nor next may revive the flow, although "want_a" was chosen in
    // it; a new one needs InitViewModel.
    trading->DecreaseTradeStep();
    NextTrade();
    EXPECT_EQ(TradeStep(), TradeStepType::None);
    // The flow stood at Confirm once and still sent nothing, so arriving there does not start the
    // trade.
    EXPECT_TRUE(Requests<pb::TradeRequest>(TradeMethod).empty());
}

TEST_F(TradeTradingModelTest, TheDiamondsMustCoverTheFeeAndAShortWalletSendsNothing) {
    struct Case {
        const char* paid;
        const char* free;
        bool enough;
    };
    // Paid and free diamonds are added and compared with the fee, and an exact match is enough: 12
    // + 18 = 30 passes, 0 + 29 = 29 does not. Empty amounts do not cover a fee either.
    const Case cases[] = {
        {"0", "29", false},
        {"0", "30", true},
        {"12", "18", true},
        {"30", "0", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paid) + "+" + c.free);
        wallet.UpdateCoin(c.paid, c.free);
        ReachConfirm(30);
        // CheckCoin only answers. Two cases here come out short, yet lackCoins is still 1 at the
        // end of the test, so the signal comes from the step and not from this check.
        EXPECT_EQ(trading->CheckCoin(), c.enough);
    }
    wallet.UpdateCoin("0", "29");
    ReachConfirm(30);
    NextTrade();
    EXPECT_EQ(lackCoins, 1);
    // A short wallet leaves the flow at Confirm, so the user can get diamonds and continue from
    // the same place.
    EXPECT_EQ(TradeStep(), TradeStepType::Confirm);
    EXPECT_TRUE(Requests<pb::TradeRequest>(TradeMethod).empty());
}

TEST_F(TradeTradingModelTest, ATradeGivesOneCopyTakesTheListedItemAndTakesTheWallet) {
    wallet.UpdateCoin("0", "30");
    ReachConfirm(30);
    AnswerTrade(Success());
    const auto changes = NextTrade();

    const auto requests = Requests<pb::TradeRequest>(TradeMethod);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].trade_id(), 7);
    EXPECT_EQ(requests[0].fee(), 30);
    EXPECT_EQ(requests[0].trade_item_id(), "want_a");
    EXPECT_EQ(TradeStep(), TradeStepType::Complete);
    EXPECT_FALSE(trading->IsProgressing());
    // The reply lists only "dress". The copy of "want_a" is taken off by the model itself, 2 - 1 =
    // 1.
    EXPECT_EQ(Owned("want_a"), 1);
    EXPECT_EQ(Owned("dress"), 1);
    EXPECT_EQ(Total(), "15");
    // The returned changes hold what was gained, not what was given away, so "want_a" is not among
    // them.
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_NE(changes[0].Master, nullptr);
    EXPECT_EQ(changes[0].Master->ItemId(), "dress");
    EXPECT_EQ(changes[0].Count, 1);
    // New because the user held no "dress" before the trade.
    EXPECT_TRUE(changes[0].IsNew);
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(histories[0].trade_id(), 7);
    EXPECT_TRUE(tradeErrors.empty());
}

TEST_F(TradeTradingModelTest, AReplyWithoutItsHistoryEntryOpensNoHistory) {
    wallet.UpdateCoin("0", "30");
    ReachConfirm(30);
    AnswerTrade(Success(false));
    NextTrade();
    // The history entry is optional. Without it the trade still completes, and only the history
    // signal is left out.
    EXPECT_EQ(TradeStep(), TradeStepType::Complete);
    EXPECT_TRUE(histories.empty());
}

TEST_F(TradeTradingModelTest, ARefusalStaysAtConfirmWithInventoryAndWalletAsTheyWere) {
    for (auto code : {pb::TradeResponse::NOT_FRIEND, pb::TradeResponse::NOT_FOLLOWER,
                      pb::TradeResponse::UPDATED_FEE_PRICE, pb::TradeResponse::NOT_FOUND_TRADE,
                      pb::TradeResponse::NOT_ENOUGH_ITEM_COUNT, pb::TradeResponse::FAILED}) {
        SCOPED_TRACE(pb::TradeResponse::ResultType_Name(code));
        // The recorder keeps errors from earlier rounds. Without this, the second code would be
        // compared with a list of two.
        tradeErrors.clear();
        wallet.UpdateCoin("0", "30");
        ReachConfirm(30);
        pb::TradeResponse reply;
        reply.set_result(code);
        // A wallet in a refusal is not taken either.
        *reply.mutable_wallet() = WalletOf("0", "0");
        AnswerTrade(reply);
        const auto changes = NextTrade();
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(TradeStep(), TradeStepType::Confirm);
        EXPECT_EQ(tradeErrors, std::vector<pb::TradeResponse::ResultType>{code});
        // The copy may be taken off only after a success. These counts also show that no earlier
        // round of the loop left anything behind.
        EXPECT_EQ(Owned("want_a"), 2);
        EXPECT_EQ(Owned("dress"), -1);
        EXPECT_EQ(Total(), "30");
    }
    EXPECT_TRUE(histories.empty());
}

TEST_F(TradeTradingModelTest, NoClientAFailedCallAndACancelledOneReportNone) {
    wallet.UpdateCoin("0", "30");
    ReachConfirm(30);
    // Each of the three attempts leaves the flow at Confirm, so the next one can start without
    // ReachConfirm.
    withClient = false;
    NextTrade();
    withClient = true;
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INVALID_ARGUMENT;
    failure.detail = "refused";
    server->rpcScript().Enqueue(TradeMethod, failure);
    NextTrade();
    Engine::CancellationTokenSource cancelled;
    // The token is cancelled before the step begins, so the call starts out already cancelled.
    cancelled.Cancel();
    auto task = trading->IncreaseTradeStepAsync(cancelled.Token());
    EXPECT_TRUE(Settle([&] { return task.IsCompleted(); }));
    // NONE means that no answer came, as opposed to a code sent by the server. A caller's
    // cancellation is reported like a failed call, unlike Dispose, which stays silent.
    EXPECT_EQ(tradeErrors, (std::vector<pb::TradeResponse::ResultType>{pb::TradeResponse::NONE, pb::TradeResponse::NONE,
                                                                        pb::TradeResponse::NONE}));
    EXPECT_EQ(TradeStep(), TradeStepType::Confirm);
    EXPECT_EQ(Owned("want_a"), 2);
}

TEST_F(TradeTradingModelTest, ASecondNextWhileTheTradeIsSentSendsNothing) {
    wallet.UpdateCoin("0", "30");
    ReachConfirm(30);
    AnswerTrade(Success());
    Hold(TradeMethod);
    auto first = trading->IncreaseTradeStepAsync({});
    // Until the server holds the call, the first step might not have been sent, and the second
    // would then test nothing.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(TradeMethod) > 0; }));
    auto second = trading->IncreaseTradeStepAsync({});
    // No pumping before this check: a step taken during a trade must finish at once, with an empty
    // result.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result().empty());
    server->rpcScript().Release(TradeMethod);
    ASSERT_TRUE(Settle([&] { return first.IsCompleted(); }));
    // Read once the first trade is over, so a delayed second request would be counted as well.
    EXPECT_EQ(Requests<pb::TradeRequest>(TradeMethod).size(), 1u);
    EXPECT_EQ(Owned("want_a"), 1) << "one copy given, not two";
}

TEST_F(TradeTradingModelTest, DisposingDuringTheTradeChangesNothingAndTellsNobody) {
    wallet.UpdateCoin("0", "30");
    ReachConfirm(30);
    Hold(TradeMethod);
    auto task = trading->IncreaseTradeStepAsync({});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(TradeMethod) > 0; }));
    trading->Dispose();
    EXPECT_EQ(trading->TradingViewModel(), nullptr);
    // The held call is never released, so the step has to end without an answer. Its caller gets
    // an empty list and can't tell from it that the model was disposed.
    ASSERT_TRUE(Settle([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result().empty());
    // Nothing is recorded, not even NONE: whoever disposed the model no longer expects to hear
    // from it.
    EXPECT_TRUE(tradeErrors.empty());
    EXPECT_EQ(Owned("want_a"), 2);
    EXPECT_EQ(Total(), "30");
}

TEST_F(TradeTradingModelTest, AListenerThatDropsTheModelOnTheWalletEndsTheTradeSafely) {
    wallet.UpdateCoin("0", "30");
    ReachConfirm(30);
    AnswerTrade(Success());
    // The total becomes 15 only through the reply's wallet, 10 + 5, so the starting 30 does not
    // trigger the drop. The model is then destroyed inside a wallet notification, while its own
    // step is still running. After that notification the step must not touch the model's members.
    auto dropping = wallet.FreePrimaryCoin().Subscribe([this](const Engine::Decimal&) {
        if (wallet.GetTotalCoin() == Engine::Decimal(15)) trading.reset();
    });
    auto task = trading->IncreaseTradeStepAsync({});
    EXPECT_TRUE(Settle([&] { return task.IsCompleted(); }));
    dropping.Dispose();
    EXPECT_EQ(trading, nullptr);
    // The history signal comes after the wallet update, so a model dropped in between must not
    // send it.
    EXPECT_TRUE(histories.empty()) << "a dropped model tells nothing more";
    // The item still arrives. The inventory belongs to the fixture and outlives the model, and the
    // server has already made the trade.
    EXPECT_EQ(Owned("dress"), 1);
}

}  // namespace
}  // namespace TradeTradingTesting

namespace TradeTradingTesting {
namespace {

// The server itself judging: "st" lists "dress" for "want_a" at a trade fee of 30, and an expired
// listing of the user's waits with its "hat" and the listing fee of 10.
class TradeTradingServerTest : public TradeTradingFixture {
protected:
    void SetUp() override {
        // The base comes first: it starts the server and creates the accounts that the trade data
        // below refers to.
        TradeTradingFixture::SetUp();
        LocalServer::TradeFile file;
        file.info.set_listing_fee(10);
        file.info.set_trade_fee(30);
        // Mirrors the fixture's Row: same id 7, items, lister and expiry. The fee of 30 set above
        // is also ReachConfirm's default, so the fee sent by the client agrees with the server's.
        pb::TradeInfo listing;
        listing.set_trade_id(7);
        listing.set_list_item_id("dress");
        listing.add_trade_item_id_list("want_a");
        listing.add_trade_item_id_list("want_b");
        listing.set_open_type(pb::TradeOpenType::PUBLIC);
        listing.mutable_listing_user()->set_mid("st");
        listing.set_expire_time(FarFuture);
        file.listings.push_back(listing);
        pb::TradeHistoryInfo expired;
        expired.set_trade_id(9);
        expired.set_list_item_id("hat");
        expired.add_trade_item_id_list("want_b");
        expired.set_open_type(pb::TradeOpenType::PUBLIC);
        expired.mutable_listing_user()->set_mid(Self);
        expired.set_status(pb::TradeHistoryStatus::EXPIRED);
        expired.set_can_receive(true);
        expired.set_trade_end_time(1767225600000);
        // Stored under the user's id, so this entry belongs to the history of "test-user".
        file.history[Self].push_back(expired);
        server->trades().Set(file);
    }
};

TEST_F(TradeTradingServerTest, AListingOfAnotherUserIsTakenWithExactlyTheFee) {
    wallet.UpdateCoin("0", "30");
    ReachConfirm(30);
    const auto changes = NextTrade();
    EXPECT_TRUE(tradeErrors.empty()) << pb::TradeResponse::ResultType_Name(tradeErrors.empty() ? pb::TradeResponse::NONE
                                                                                                : tradeErrors[0]);
    EXPECT_EQ(TradeStep(), TradeStepType::Complete);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Master->ItemId(), "dress");
    EXPECT_EQ(Owned("want_a"), 1);
    EXPECT_EQ(Owned("dress"), 1);
    // The seeded 30 free diamonds less the fee of 30. This total comes from the server's own
    // wallet, not from a scripted reply.
    EXPECT_EQ(Total(), "0");
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(histories[0].status(), pb::TradeHistoryStatus::COMPLETED);
    EXPECT_EQ(histories[0].trade_item_id(), "want_a");

    // Taken once: the listing is gone.
    wallet.UpdateCoin("0", "30");
    // The client's wallet is filled again so that its own check passes and the request really goes
    // out. One "want_a" is left to offer, so the refusal is about the listing itself.
    ReachConfirm(30);
    NextTrade();
    EXPECT_EQ(tradeErrors, std::vector<pb::TradeResponse::ResultType>{pb::TradeResponse::NOT_FOUND_TRADE});
}

TEST_F(TradeTradingServerTest, AnExpiredListingGivesBackItsItemAndFeeOnce) {
    wallet.UpdateCoin("0", "30");
    // The row shows "dress" while the server's entry 9 holds "hat". Getting "hat" below proves
    // that the id alone links the two, and that the items come from the reply.
    history->InitViewModel(*HistoryRow(pb::TradeHistoryStatus::EXPIRED, true, true, pb::TradeOpenType::PUBLIC, false, 9));
    const auto changes = Receive();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Master->ItemId(), "hat");
    EXPECT_EQ(changes[0].Count, 1);
    EXPECT_EQ(Owned("hat"), 1);
    // The listing fee comes back with the item: 30 + 10 = 40.
    EXPECT_EQ(Total(), "40");
    EXPECT_FALSE(history->HistoryViewModel()->CanReceive().Value());
    // The only waiting entry has just been received, so none remain.
    EXPECT_EQ(notReceivedCounts, std::vector<std::int32_t>{0});
    // Nothing waits any more.
    EXPECT_TRUE(Receive().empty());
    EXPECT_EQ(receiveErrors,
              std::vector<pb::ReceiveTradeItemResponse::ResultType>{pb::ReceiveTradeItemResponse::FAILED});
    // The second attempt ends in FAILED and must not add another copy.
    EXPECT_EQ(Owned("hat"), 1);
}

}  // namespace
}  // namespace TradeTradingTesting

/*
 * Drives a history entry's screen from the History tab down to the server call: opening the entry,
 * tapping its receive button, and checking the dialogs, layers, counts and reloads that follow.
 * Tests seed the server's data first, open the top on the History tab so that its rows load, then
 * open an entry found among those rows. Results are read back from running records: layers that
 * may be gone again, requests to the home scene, and calls to the server. Those records add up, so
 * a test clears them or notes a count just before the step it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/trade/IReadOnlyTradeHistoryViewModel.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "tests/app/trade/presenter/TradeFlowFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradePresenterTesting {
namespace {

using Tamsine::UI::TradeHistoryView;
using Strings = std::vector<std::string>;
using HistoryRow = std::shared_ptr<const Tamsine::Trade::TradeTopHistoryViewModel>;
using Status = pb::TradeHistoryStatus;

inline constexpr const char* ReceiveMethod = "/pb.TradeService/ReceiveTradeItem";
inline constexpr const char* ReceiveFailedText =
    "アイテムの受け取りに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください";

// An entry of the user's own listing of "gift" against "want_a" that is waiting to be received:
// taken by "st" (COMPLETED) or ended without a trade.
pb::TradeHistoryInfo OwnEntry(std::int64_t tradeId, Status::Enum status) {
    // The id also sets the end time, a higher id ending earlier: 9 gives FarFuture - 9000 and 10
    // gives FarFuture - 10000, so entries with different ids differ in time too.
    pb::TradeHistoryInfo entry;
    entry.set_trade_id(tradeId);
    entry.set_list_item_id("gift");
    entry.add_trade_item_id_list("want_a");
    entry.set_open_type(pb::TradeOpenType::PUBLIC);
    entry.mutable_listing_user()->set_mid(Self);
    // Another party exists just for a completed trade; its mid is what the profile and DM buttons
    // have to pass on.
    if (status == Status::COMPLETED) {
        entry.mutable_trade_user()->set_mid("st");
        entry.set_trade_item_id("want_a");
    }
    entry.set_status(status);
    entry.set_can_receive(true);
    entry.set_trade_end_time(FarFuture - 1000 * tradeId);
    return entry;
}

class TradeHistoryFlowTest : public TradeFlowFixture {
protected:
    void Seed(const std::vector<pb::TradeHistoryInfo>& entries) {
        // Replaces the user's history and makes the not-received count agree with it: one entry
        // gives 1, two give 2. Install follows once both are set.
        file.history[Self] = entries;
        file.info.set_not_received_count(static_cast<std::int32_t>(entries.size()));
        Install();
    }
    // Searches rows the model has already loaded, so the History tab has to be open first. The
    // cast gives null for rows of another kind, which are passed over. A missing id marks the test
    // failed without stopping it, and the caller gets null.
    HistoryRow Row(std::int64_t tradeId) {
        const auto& rows = bundle->TopHistoryModel().DataList();
        for (int i = 0; i < rows.Count(); ++i)
            if (const auto* row = dynamic_cast<const Tamsine::UI::TradeTopHistoryListItem::Data*>(rows[i].get()))
                if (row->viewModel && row->viewModel->tradeId == tradeId) return row->viewModel;
        ADD_FAILURE() << "no history row " << tradeId;
        return nullptr;
    }
    // Returns whichever view the presenter has after the request, not one tied to `row`; the test
    // of a second request relies on this to see that the first view stays.
    TradeHistoryView* OpenEntry(const HistoryRow& row) {
        Finish(presenter->OpenHistoryViewAsync(row));
        Frames();
        return presenter->HistoryView();
    }
    // Receives and waits for the receipt's answer and what follows it.
    void Receive(TradeHistoryView& view) {
        Tap(view.receiveButton.Get());
        // The end of IsReceiving marks the answer, but the reload and the animation layers come
        // after it, hence the idle wait and the 120 frames before anything is checked.
        Settle([&] { return !bundle->HistoryModel().IsReceiving(); });
        Idle();
        Frames(120);
    }
    // Trade ids in the order of the recorded calls. A call without a request is skipped, and the
    // cast to a reference throws if the request is of another type.
    std::vector<std::int64_t> ReceivedIds() {
        std::vector<std::int64_t> ids;
        for (const auto& call : server->rpcScript().CallsOf(ReceiveMethod))
            if (call.request) ids.push_back(dynamic_cast<const pb::ReceiveTradeItemRequest&>(*call.request).trade_id());
        return ids;
    }
    bool EntryOpen() {
        return !OpenOf<TradeHistoryView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeHistoryView).empty();
    }

};

TEST_F(TradeHistoryFlowTest, AReceiptPlaysTheItemGetOnlyForACompletedTradeAndReloadsTheHistoryTab) {
    struct Case {
        const char* name;
        Status::Enum status;
        const char* item;
        bool itemGet;
    };
    // The item follows from OwnEntry: a completed trade pays out the wanted want_a, while an
    // expired or cancelled listing gives back the listed gift, without the item-get layer.
    const Case cases[] = {
        {"a completed trade brings the item given for it", Status::COMPLETED, "want_a", true},
        {"an expired listing comes back", Status::EXPIRED, "gift", false},
        {"a cancelled listing comes back", Status::CANCELED, "gift", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed({OwnEntry(9, c.status)});
        Tamsine::UI::TradeTopView* top = OpenTop(Tab::History);
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(bundle->TradeInfo()->NotReceivedTradeCount().Value(), 1);
        TradeHistoryView* view = OpenEntry(Row(9));
        ASSERT_NE(view, nullptr);
        // Opening the top and the entry has added to the record as well; from here it holds what
        // the receipt opens.
        opened.clear();
        // A count below zero is taken as 0, so the later check against before + 1 expects 1 in
        // that case.
        const int before = std::max(inventory.PossessCount(c.item), 0);
        // Noted after the tab's first load, so that one call more means exactly one reload.
        const std::size_t loads = Calls(HistoryMethod);
        Receive(*view);
        EXPECT_EQ(ReceivedIds(), std::vector<std::int64_t>{9});
        EXPECT_EQ(inventory.PossessCount(c.item), before + 1);
        EXPECT_EQ(Saw(Tamsine::SubLayerType::ItemGetAnimLayer), c.itemGet);
        EXPECT_TRUE(Saw(Tamsine::SubLayerType::RewardEarnAnimationLayer));
        EXPECT_EQ(Calls(HistoryMethod), loads + 1) << "the History tab reloads from the start";
        EXPECT_EQ(top->CurrentTabType().Value(), Tab::History);
        EXPECT_EQ(bundle->TradeInfo()->NotReceivedTradeCount().Value(), 0);
        EXPECT_TRUE(EntryOpen()) << "the entry stays until the user goes back";
        EXPECT_FALSE(bundle->HistoryModel().HistoryViewModel()->CanReceive().Value());
        // Ends the pass with the screens closed and the script reset: ReceivedIds expects a single
        // 9 each time, with no call left over from the case before.
        presenter->Clear();
        Frames();
        server->rpcScript().Reset();
    }
}

TEST_F(TradeHistoryFlowTest, ARefusedReceiptShowsItsMessageAndStillReloadsTheHistoryTab) {
    Seed({OwnEntry(9, Status::COMPLETED)});
    OpenTop(Tab::History);
    TradeHistoryView* view = OpenEntry(Row(9));
    ASSERT_NE(view, nullptr);
    opened.clear();
    auto reply = std::make_shared<pb::ReceiveTradeItemResponse>();
    reply->set_result(pb::ReceiveTradeItemResponse::FAILED);
    // Has to be in place before the tap, as it answers the next call of this method.
    server->rpcScript().ForceNextReply(ReceiveMethod, reply);
    const std::size_t loads = Calls(HistoryMethod);
    Receive(*view);
    // A dialog reads as title, message and button labels parted by bars; the message keeps its own
    // line breaks.
    EXPECT_EQ(DialogLines(), Strings{std::string("エラー|") + ReceiveFailedText + "|OK"});
    EXPECT_EQ(Calls(HistoryMethod), loads + 1);
    EXPECT_FALSE(Saw(Tamsine::SubLayerType::ItemGetAnimLayer));
    EXPECT_FALSE(Saw(Tamsine::SubLayerType::RewardEarnAnimationLayer)) << "nothing came, so nothing is shown";
    EXPECT_TRUE(EntryOpen());
}

TEST_F(TradeHistoryFlowTest, BackClosesWithoutAQuestionAndTheOtherPartyIsReachedByItsMid) {
    Seed({OwnEntry(9, Status::COMPLETED)});
    OpenTop(Tab::History);
    TradeHistoryView* view = OpenEntry(Row(9));
    ASSERT_NE(view, nullptr);
    asked.clear();
    // Both buttons have to name the trading user, not Self, who is the listing user of the same
    // entry.
    Tap(view->targetContent->userInfoItemButton.Get());
    Tap(view->targetContent->dmButton.Get());
    EXPECT_EQ(asked, (Strings{"profile st", "dm st"}));
    Tap(view->header->backButton.Get());
    EXPECT_TRUE(DialogLines().empty());
    EXPECT_FALSE(EntryOpen());
    EXPECT_TRUE(ReceivedIds().empty());
}

TEST_F(TradeHistoryFlowTest, ASecondRequestWhileTheEntryIsOpenLeavesItsEntryToReceive) {
    Seed({OwnEntry(9, Status::EXPIRED), OwnEntry(10, Status::EXPIRED)});
    OpenTop(Tab::History);
    TradeHistoryView* view = OpenEntry(Row(9));
    ASSERT_NE(view, nullptr);
    // Kept as a shared pointer so that the comparison below is one of identity: the same view
    // model object has to remain, not an equal one built anew.
    const auto entry = bundle->HistoryModel().HistoryViewModel();
    EXPECT_EQ(OpenEntry(Row(10)), view);
    EXPECT_EQ(bundle->HistoryModel().HistoryViewModel(), entry);
    Receive(*view);
    EXPECT_EQ(ReceivedIds(), std::vector<std::int64_t>{9}) << "the receive button receives the entry it shows";
}

TEST_F(TradeHistoryFlowTest, AClearDuringAReceiptShowsNothingAfterwards) {
    Seed({OwnEntry(9, Status::COMPLETED)});
    OpenTop(Tab::History);
    TradeHistoryView* view = OpenEntry(Row(9));
    ASSERT_NE(view, nullptr);
    opened.clear();
    // Holding the answer before the tap puts the Clear between request and reply. The Receive
    // helper doesn't fit here, because it waits for IsReceiving to end while the answer is still
    // held.
    Hold(ReceiveMethod);
    Tap(view->receiveButton.Get());
    presenter->Clear();
    Frames();
    server->rpcScript().Release(ReceiveMethod);
    Settle([&] { return !bundle->HistoryModel().IsReceiving(); });
    // As many frames as Receive allows, in which the layers of an ordinary receipt do show, so
    // their absence here means something.
    Frames(120);
    EXPECT_TRUE(DialogLines().empty());
    EXPECT_FALSE(Saw(Tamsine::SubLayerType::RewardEarnAnimationLayer));
    EXPECT_FALSE(Saw(Tamsine::SubLayerType::ItemGetAnimLayer));
    EXPECT_FALSE(presenter->IsOpen());
}

// Runs the same fixture with native texts drawn, so that the dialog's words can be read from a
// shot. The base fixture's tests aren't repeated under it.
class TradeHistoryFlowPictureTest : public ScreenText::WithDrawnNativeTexts<TradeHistoryFlowTest> {};

TEST_F(TradeHistoryFlowPictureTest, TheRefusedReceiptMessageShowsItsText) {
    Seed({OwnEntry(9, Status::COMPLETED)});
    OpenTop(Tab::History);
    TradeHistoryView* view = OpenEntry(Row(9));
    ASSERT_NE(view, nullptr);
    auto reply = std::make_shared<pb::ReceiveTradeItemResponse>();
    reply->set_result(pb::ReceiveTradeItemResponse::FAILED);
    server->rpcScript().ForceNextReply(ReceiveMethod, reply);
    Receive(*view);
    Frames(40);
    const auto shot = ScreenText::NativeTextPictures::Shot("trade_flow_receipt_refused");
    ASSERT_FALSE(shot.empty());
    // The lines of the message are looked for one by one; its third line is not among them.
    EXPECT_TRUE(ScreenText::Shows(shot, {"エラー", "アイテムの受け取りに失敗しました", "しばらく経ってから再度お試しください", "OK"}))
        << ScreenText::Read(shot);
}

}  // namespace
}  // namespace TradePresenterTesting

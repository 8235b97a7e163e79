/*
 * Drives the trading screen against a local server, from a search row through the choice of an
 * item and the confirm question to the sent trade. The screen is opened through the presenter and
 * worked by taps on the view's own buttons. Results are then read from the trading model's flow,
 * the open layers and dialogs, and the calls the server received. The fixture's `file` holds what
 * the server will answer, and Install has to follow a change to it before the Search tab is
 * opened. Most waits are a Settle on a condition followed by some frames, so that screens and
 * dialogs can catch up with the model.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/IReadOnlyTradeHistoryViewModel.h"
#include "app/trade/IReadOnlyTradeTradingViewModel.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "localserver/AccountStore.h"
#include "tests/app/trade/presenter/TradeFlowFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradePresenterTesting {
namespace {

using Tamsine::Trade::TradeStepType;
using Tamsine::UI::TradeHistoryView;
using Tamsine::UI::TradeTradingView;
using Strings = std::vector<std::string>;
using SearchRow = std::shared_ptr<const Tamsine::Trade::TradeTopSearchViewModel>;

// The same key lists, forces, holds and releases calls, so a reply set up by a test meets exactly
// the call that TradedIds counts.
inline constexpr const char* TradeMethod = "/pb.TradeService/Trade";

class TradeTradingFlowTest : public TradeFlowFixture {
protected:
    // The base setup goes first because the server, inventory and file changed here belong to it.
    void SetUp() override {
        TradeFlowFixture::SetUp();
        // The user owns two "want_a", on the server as in the client.
        ASSERT_TRUE(server->accounts().EditPurse(Self, [](LocalServer::AccountStore::Purse& purse) {
            LocalServer::AccountStore::AddOwnedItems(purse.items, {"want_a", "want_a"}, 1);
        }));
        // The client keeps its own count, so it is set to the same 2 that the server's purse gets
        // above. A completed trade takes it to 1.
        inventory.Upsert("want_a", 2);
        file.listings.push_back(Listing(7, "hat", "st"));
        file.listings.push_back(Listing(8, "dress", "st"));
        // Both listings must be in the file before this, as it is what puts the file to use.
        Install();
    }

    // The search row of the listing, as the Search tab has loaded it.
    SearchRow Row(std::int64_t tradeId) {
        // Rows of another type or without a view model are skipped. The caller gets a share in the
        // view model itself, the same object the list row holds.
        const auto& rows = bundle->TopSearchModel().DataList();
        for (int i = 0; i < rows.Count(); ++i)
            if (const auto* row = dynamic_cast<const Tamsine::UI::TradeTopSearchListItem::Data*>(rows[i].get()))
                if (row->viewModel && row->viewModel->tradeId == tradeId) return row->viewModel;
        // This marks the test as failed but does not stop it, so the caller goes on with a null
        // row.
        ADD_FAILURE() << "no search row " << tradeId;
        return nullptr;
    }
    // Returns whatever trading view the presenter has after the request, not necessarily one made
    // for this row. With a screen already open that is the earlier view, which the test of a
    // second request relies on.
    TradeTradingView* OpenTrading(const SearchRow& row) {
        Finish(presenter->OpenTradingViewAsync(row));
        Frames();
        return presenter->TradingView();
    }
    // Asked anew on each call, so a test sees the flow of the moment. Keep the returned pointer to
    // compare one flow with another.
    std::shared_ptr<const Tamsine::Trade::IReadOnlyTradeTradingViewModel> Flow() {
        return bundle->TradingModel().TradingViewModel();
    }
    // A missing flow reads as None, so this can be called before a screen opens and after it has
    // closed.
    TradeStepType Step() { return Flow() ? Flow()->TradeStep().Value() : TradeStepType::None; }
    // An index past the wanted items throws from at() and fails the test instead of reading
    // outside the list.
    void TapWanted(TradeTradingView& view, std::size_t index) {
        Tap(view.wishItemContent->ItemObjects().at(index)->btnMain.Get());
    }
    // One helper serves both steps: it taps the next button if that is showing, otherwise the
    // confirm button. On Confirm the tap only opens the question, so the trade itself needs
    // PressDialog(0) afterwards.
    void Next(TradeTradingView& view) {
        Engine::Button* next = view.nextButton.Get();
        if (!next || !next->gameObject()->activeInHierarchy()) next = view.confirmButton.Get();
        Tap(next);
        Settle([&] { return !bundle->TradingModel().IsTrading(); });
        Frames();
    }
    // Chooses the first wanted item through its item detail, then goes on to Confirm.
    void ReachConfirm(TradeTradingView& view) {
        TapWanted(view, 0);
        // Calling the recorded callback stands in for a press on the footer button of the item
        // detail.
        lastDetail.onSelect(lastDetail.itemId);
        Next(view);
        // A failed ASSERT here leaves only this helper. The calling test carries on, though it is
        // already marked as failed.
        ASSERT_EQ(Step(), TradeStepType::Confirm);
    }
    // Looks for the view on its layer rather than asking the presenter, so it tells whether the
    // screen is really up.
    bool TradingOpen() {
        return !OpenOf<TradeTradingView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeTradingView).empty();
    }
    // Read from the calls that reached the server, so an empty result means no trade request was
    // recorded, whatever the screen shows. A request of another type would throw at the cast.
    std::vector<std::int64_t> TradedIds() {
        std::vector<std::int64_t> ids;
        for (const auto& call : server->rpcScript().CallsOf(TradeMethod))
            if (call.request) ids.push_back(dynamic_cast<const pb::TradeRequest&>(*call.request).trade_id());
        return ids;
    }

};

TEST_F(TradeTradingFlowTest, ATradeRunsToTheNewHistoryEntryOnTheHistoryTabWithTheItemGetAndRewardLayers) {
    Tamsine::UI::TradeTopView* top = OpenTop(Tab::Search);
    ASSERT_NE(top, nullptr);
    TradeTradingView* view = OpenTrading(Row(7));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Step(), TradeStepType::SelectItem);

    // Drops what opening the screen may have recorded, so the next comparison sees the tap alone.
    asked.clear();
    TapWanted(*view, 0);
    ASSERT_EQ(asked, Strings{"detail want_a label=選択 interactable=true"});
    lastDetail.onSelect("want_a");
    // The choice lives in the flow, and the next detail of the same item is built from it: its
    // label changes from 選択 to 選択解除.
    EXPECT_EQ(Flow()->SelectedItemId().Value(), "want_a");
    TapWanted(*view, 0);
    EXPECT_EQ(asked.back(), "detail want_a label=選択解除 interactable=true");
    // The listed item is only shown.
    Tap(view->listedItemContent->tradeItemContent->selectedItemObject->btnMain.Get());
    EXPECT_EQ(asked.back(), "detail hat label= interactable=true");
    // Without a callback the detail of the listed item has no way to change what the user chose to
    // give.
    EXPECT_FALSE(lastDetail.onSelect);
    Tap(view->listedItemContent->userInfoItemButton.Get());
    EXPECT_EQ(asked.back(), "profile st");

    Next(*view);
    ASSERT_EQ(Step(), TradeStepType::Confirm);
    Next(*view);
    EXPECT_EQ(DialogLines(), Strings{"-|トレードします|OK,キャンセル"});
    EXPECT_TRUE(TradedIds().empty()) << "nothing is sent before OK";
    // The number is the position of the button in the dialog line: 0 is OK, 1 is キャンセル.
    PressDialog(0);
    // The reward layer is the signal to go on, so everything checked below, the item animation
    // included, must have happened by the time it is seen.
    Settle([&] { return Saw(Tamsine::SubLayerType::RewardEarnAnimationLayer); }, 60);

    EXPECT_EQ(TradedIds(), std::vector<std::int64_t>{7});
    EXPECT_FALSE(TradingOpen()) << "a trade made closes the trading screen";
    ASSERT_NE(presenter->HistoryView(), nullptr);
    EXPECT_FALSE(presenter->HistoryView()->Closed());
    ASSERT_NE(bundle->HistoryModel().HistoryViewModel(), nullptr);
    EXPECT_EQ(bundle->HistoryModel().HistoryViewModel()->TradeId(), 7);
    EXPECT_EQ(bundle->HistoryModel().HistoryViewModel()->TradeStatus(), pb::TradeHistoryStatus::COMPLETED);
    EXPECT_EQ(top->CurrentTabType().Value(), Tab::History);
    EXPECT_TRUE(Saw(Tamsine::SubLayerType::ItemGetAnimLayer)) << "the listed item arrives with its animation";
    EXPECT_EQ(inventory.PossessCount("hat"), 1);
    // One of the two copies was given away: 2 - 1 = 1.
    EXPECT_EQ(inventory.PossessCount("want_a"), 1);
}

// Two back buttons are involved. The one in the header leaves the screen, asking first if an item
// is chosen, while the view's own one goes from Confirm to SelectItem without a question.
TEST_F(TradeTradingFlowTest, BackClosesAtOnceWithNothingChosenAsksWithAChoiceAndStepsBackFromConfirm) {
    OpenTop(Tab::Search);
    TradeTradingView* view = OpenTrading(Row(7));
    ASSERT_NE(view, nullptr);
    Tap(view->header->backButton.Get());
    EXPECT_TRUE(DialogLines().empty());
    EXPECT_FALSE(TradingOpen());
    EXPECT_EQ(Step(), TradeStepType::None);

    // Opening the same row again has to work after a close, and gives a flow in which an item can
    // be chosen afresh.
    view = OpenTrading(Row(7));
    ASSERT_NE(view, nullptr);
    ReachConfirm(*view);
    Tap(view->backButton.Get());
    EXPECT_TRUE(DialogLines().empty());
    EXPECT_EQ(Step(), TradeStepType::SelectItem);

    // The choice made before Confirm survived the step back, so leaving now asks, unlike the first
    // time.
    Tap(view->header->backButton.Get());
    EXPECT_EQ(DialogLines(), Strings{"-|トレード手続きを終了します|OK,キャンセル"});
    // Cancelling the question must keep both the screen and the choice, and the next tap on back
    // has to ask again.
    PressDialog(1);
    EXPECT_TRUE(TradingOpen());
    EXPECT_EQ(Flow()->SelectedItemId().Value(), "want_a");
    Tap(view->header->backButton.Get());
    PressDialog(0);
    EXPECT_FALSE(TradingOpen());
    EXPECT_TRUE(TradedIds().empty());
}

TEST_F(TradeTradingFlowTest, TheFooterOfAWantedItemFollowsWhatTheUserOwnsWearsAndChose) {
    // Owning 2 and wearing none lets the item be chosen. Owning just 1 blocks the button even
    // though it is not worn, with the ordinary label. Owning 2 and wearing 2 also blocks it, but
    // with the label that says all are being worn.
    OpenTop(Tab::Search);
    // One wanted item the user can give, one owned only once, one owned twice but worn twice.
    std::vector<Engine::Rx::ReactiveProperty<std::int32_t>> owned{Engine::Rx::ReactiveProperty<std::int32_t>(2),
                                                                  Engine::Rx::ReactiveProperty<std::int32_t>(1),
                                                                  Engine::Rx::ReactiveProperty<std::int32_t>(2)};
    pb::UserProfileSummary lister;
    lister.set_mid("st");
    // The row is made by hand instead of taken from the list, because each wanted item needs its
    // own owned and worn counts.
    const auto row = std::make_shared<const Tamsine::Trade::TradeTopSearchViewModel>(
        7, items.GetOrDefault("hat"), Engine::Rx::ReactiveProperty<bool>(false),
        Engine::Rx::ReactiveProperty<std::int32_t>(-1),
        std::vector<Tamsine::Trade::TradeWishItemInfo>{
            Tamsine::Trade::TradeWishItemInfo(items.GetOrDefault("want_a"), owned[0], 0),
            Tamsine::Trade::TradeWishItemInfo(items.GetOrDefault("want_b"), owned[1], 0),
            Tamsine::Trade::TradeWishItemInfo(items.GetOrDefault("gift"), owned[2], 2)},
        pb::TradeOpenType::PUBLIC, nullptr,
        std::make_shared<Tamsine::ClientUser::ClientUserModel>(lister, &fans, nullptr, nullptr, false), FarFuture);
    TradeTradingView* view = OpenTrading(row);
    ASSERT_NE(view, nullptr);
    asked.clear();
    for (std::size_t i = 0; i < 3; ++i) TapWanted(*view, i);
    EXPECT_EQ(asked, (Strings{"detail want_a label=選択 interactable=true", "detail want_b label=選択 interactable=false",
                              "detail gift label=全て着用中のため送れません interactable=false"}));
    lastDetail.onSelect("want_a");
    asked.clear();
    TapWanted(*view, 0);
    EXPECT_EQ(asked, Strings{"detail want_a label=選択解除 interactable=true"});
    // The chosen item's footer takes it back.
    lastDetail.onSelect("want_a");
    // The same callback works as a toggle: the first call with an id chooses it, a second call
    // with that id undoes the choice.
    EXPECT_EQ(Flow()->SelectedItemId().Value(), "");
}

// Neither failure may lose the user's place: the screen stays open at Confirm and no history view
// appears.
TEST_F(TradeTradingFlowTest, ARefusalOrTooFewDiamondsKeepsTheScreenAtConfirmWithItsMessage) {
    struct Case {
        const char* name;
        int tradeFee;
        const char* dialog;
    };
    const Case cases[] = {
        {"the server refuses", 0, "エラー|トレードに失敗しました|OK"},
        {"the fee is not covered", 20, "-|ダイヤが足りません|OK"},
    };
    // Both cases share one fixture, so each round installs its own fee, opens everything again and
    // clears up at its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file.info.set_trade_fee(c.tradeFee);
        Install();
        OpenTop(Tab::Search);
        TradeTradingView* view = OpenTrading(Row(7));
        ASSERT_NE(view, nullptr);
        ReachConfirm(*view);
        // Only the case without a fee gets a forced refusal. In the other the fee of 20 alone has
        // to bring up the message.
        if (c.tradeFee == 0) {
            auto reply = std::make_shared<pb::TradeResponse>();
            reply->set_result(pb::TradeResponse::NOT_FOUND_TRADE);
            // Must be set before the trade is sent, as it applies to the next call of this method.
            server->rpcScript().ForceNextReply(TradeMethod, reply);
        }
        Next(*view);
        PressDialog(0);
        Settle([&] { return !bundle->TradingModel().IsTrading(); });
        // The extra frames give the message time to open, and would also let a wrongly opened
        // history view show itself.
        Frames(30);
        EXPECT_EQ(DialogLines(), Strings{c.dialog});
        EXPECT_TRUE(TradingOpen());
        EXPECT_EQ(Step(), TradeStepType::Confirm);
        EXPECT_EQ(presenter->HistoryView(), nullptr);
        // Closes the message, whose single button is at 0, so that it is not still open in the
        // next round.
        PressDialog(0);
        presenter->Clear();
        Frames();
    }
}

TEST_F(TradeTradingFlowTest, ARestrictedAccountSeesTheSettingsRestrictionDays) {
    file.info.set_is_trade_restricted(true);
    Install();
    // The restriction flag arrives with the trade info, but the number of days comes from the
    // setting, so the 14 given here must turn up in the label.
    setting.days = 14;
    OpenTop(Tab::Search);
    TradeTradingView* view = OpenTrading(Row(7));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->restrictRoot);
    EXPECT_TRUE(view->restrictRoot->activeInHierarchy());
    EXPECT_EQ(view->restrictLabel->text(), "アカウント作成から14日");
}

TEST_F(TradeTradingFlowTest, ASecondRequestWhileTheScreenIsOpenLeavesItsListingToTrade) {
    OpenTop(Tab::Search);
    TradeTradingView* view = OpenTrading(Row(7));
    ASSERT_NE(view, nullptr);
    // Kept to prove below that the flow is the very same object, not an equal one made for the
    // second row.
    const auto flow = Flow();
    // Another row tapped while the screen is up (a double tap on the list).
    EXPECT_EQ(OpenTrading(Row(8)), view);
    EXPECT_EQ(Flow(), flow) << "the open screen stays bound to its own flow";
    EXPECT_EQ(Flow()->TradeId(), 7);
    ReachConfirm(*view);
    Next(*view);
    PressDialog(0);
    Settle([&] { return !TradingOpen(); }, 60);
    // The listing of the second row, 8, must not have replaced the 7 that the user is looking at.
    EXPECT_EQ(TradedIds(), std::vector<std::int64_t>{7}) << "トレードします sends the listing the screen shows";
}

TEST_F(TradeTradingFlowTest, AClearWhileTheTradeIsSentOpensNothingAfterwards) {
    OpenTop(Tab::Search);
    TradeTradingView* view = OpenTrading(Row(7));
    ASSERT_NE(view, nullptr);
    ReachConfirm(*view);
    // The hold has to be in place before OK is pressed. The trade then stays unanswered while
    // Clear runs, which is the moment under test.
    Hold(TradeMethod);
    Tap(view->confirmButton.Get());
    PressDialog(0);
    presenter->Clear();
    Frames();
    server->rpcScript().Release(TradeMethod);
    Settle([&] { return !bundle->TradingModel().IsTrading(); });
    // Absence is checked next, so whatever the late answer might still open is first given plenty
    // of frames to appear.
    Frames(60);
    EXPECT_EQ(presenter->HistoryView(), nullptr);
    EXPECT_TRUE(OpenOf<TradeHistoryView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeHistoryView).empty());
    EXPECT_TRUE(DialogLines().empty());
    EXPECT_FALSE(presenter->IsOpen());
}

// Reuses the whole trading fixture with native texts drawn, because the test reads words from a
// picture and not from the view's objects.
class TradeTradingFlowPictureTest : public ScreenText::WithDrawnNativeTexts<TradeTradingFlowTest> {};

TEST_F(TradeTradingFlowPictureTest, TheTradeQuestionShowsItsTextOverTheTradingScreen) {
    OpenTop(Tab::Search);
    TradeTradingView* view = OpenTrading(Row(7));
    ASSERT_NE(view, nullptr);
    ReachConfirm(*view);
    Next(*view);
    // Lets the dialog get onto the screen before the picture is taken.
    Frames(40);
    const auto shot = ScreenText::NativeTextPictures::Shot("trade_flow_trading_confirm");
    ASSERT_FALSE(shot.empty());
    // On failure the text read from the picture is printed, which shows what was drawn instead.
    EXPECT_TRUE(ScreenText::Shows(shot, {"トレードします", "OK", "キャンセル"})) << ScreenText::Read(shot);
}

}  // namespace
}  // namespace TradePresenterTesting

// The history entry screen bound to an entry: the outcome's title in its colour, the return
// notice and the receive button while items wait, the blocks of a completed trade and of a listing
// that ended untaken, the end time and the taps. Then entries drawn and read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeDefine.h"
#include "app/ui/parts/CommonHeader.h"
#include "tests/app/ui/trade/TradeDealScreensFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeCellsTesting {
namespace {

using Tamsine::Trade::TradeHistoryViewModel;

// Keeps the bound entry in the fixture, so a test can change its flag after the screen has opened
// and see what the screen does.
class TradeHistoryViewTest : public TradeDealScreensFixture {
protected:
    TradeHistoryView* Open(HistoryStatus::Enum status, bool mine, bool canReceive,
                           pb::TradeOpenType::Enum audience = pb::TradeOpenType::PUBLIC) {
        // Builds a full entry from the row's contents. Each call replaces the previous entry, so a
        // test that opens several screens closes the old one first.
        entry = std::make_shared<TradeHistoryViewModel>(*HistoryRow(status, mine, canReceive, audience));
        TradeHistoryView* view = OpenHistory();
        // A failed open skips the binding and returns null, leaving the test's own assertion to
        // report it.
        if (view) view->SetViewModel(entry);
        return view;
    }
    // Folds visibility and text into one value. A hidden label that still holds an old notice
    // reads as "(hidden)", so leftover text can't pass for a shown notice.
    static std::string SubTitle(const TradeHistoryView& view) {
        return Shown(view.subTitleLabel) ? view.subTitleLabel->text() : "(hidden)";
    }

    std::shared_ptr<TradeHistoryViewModel> entry;
};

// The one combination that shows the return notice: expired, with items still waiting.
TEST_F(TradeHistoryViewTest, AnExpiredListingOffersItsReturnUntilItIsReceived) {
    TradeHistoryView* view = Open(HistoryStatus::EXPIRED, true, true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLabel->text(), "出品期限切れ");
    EXPECT_EQ(view->titleLabel->color(), Failure);
    EXPECT_EQ(view->subTitleLabel->color(), FailureSub);
    EXPECT_EQ(SubTitle(*view), "アイテムとダイヤを返却します");
    EXPECT_TRUE(Shown(view->receiveButton));
    // Changes the flag on the bound entry as a receipt would. Notice and button must both go at
    // once, without another SetViewModel.
    entry->canReceive.SetValue(false);
    EXPECT_EQ(SubTitle(*view), "(hidden)");
    EXPECT_FALSE(Shown(view->receiveButton));
}

// Separates two rules that are easy to mix up: the receive button follows canReceive whatever the
// status, while the notice also needs an expired listing. A completed or cancelled entry with
// items waiting therefore has the button but no notice.
TEST_F(TradeHistoryViewTest, EachOutcomeHasItsTitleColourAndNoticeRule) {
    struct Case {
        HistoryStatus::Enum status;
        bool canReceive;
        const char* title;
        Engine::Color colour;
        const char* subTitle;
    };
    // The NONE row fixes the fallback: an empty title in the failure colour.
    const Case cases[] = {
        {HistoryStatus::COMPLETED, true, "トレード成立", Success, "(hidden)"},
        {HistoryStatus::COMPLETED, false, "トレード成立", Success, "(hidden)"},
        {HistoryStatus::CANCELED, true, "出品キャンセル", Failure, "(hidden)"},
        {HistoryStatus::EXPIRED, false, "出品期限切れ", Failure, "(hidden)"},
        {HistoryStatus::NONE, false, "", Failure, "(hidden)"},
    };
    for (const Case& c : cases) {
        // Names the failing row, for example "COMPLETED waiting", since the assertions are shared
        // by the whole table.
        SCOPED_TRACE(std::string(pb::TradeHistoryStatus::Enum_Name(c.status)) + (c.canReceive ? " waiting" : ""));
        TradeHistoryView* view = Open(c.status, true, c.canReceive);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->titleLabel->text(), c.title);
        EXPECT_EQ(view->titleLabel->color(), c.colour);
        EXPECT_EQ(SubTitle(*view), c.subTitle);
        EXPECT_EQ(Shown(view->receiveButton), c.canReceive);
        // Closes this row's screen and lets two frames pass before the next one opens, so screens
        // do not pile up.
        view->Dispose();
        clock.AdvanceFrames(2);
    }
}

TEST_F(TradeHistoryViewTest, ACompletedTradeShowsTheGivenItemAndWhoTradedWithAMessageButton) {
    for (bool mine : {true, false}) {
        SCOPED_TRACE(mine ? "my listing" : "another's listing");
        TradeHistoryView* view = Open(HistoryStatus::COMPLETED, mine, false);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->wishItemContent->titleLabel->text(), mine ? "ほしいアイテム" : "送るアイテム");
        // A completed trade hides the list of wanted items and shows only the item actually
        // traded, in a large cell.
        EXPECT_FALSE(Shown(view->wishItemContent->itemRoot));
        EXPECT_EQ(ShownCells(*view->wishItemContent), Strings{"W1"});
        // The entry is a record, so its item can't be taken out as it can in a slot being filled.
        EXPECT_FALSE(view->wishItemContent->LargeItemObjects().at(0)->selectedItemObject->HasOption(ItemShow::Delete));
        EXPECT_EQ(view->targetContent->titleLabel->text(), "トレードしたユーザー");
        EXPECT_TRUE(Shown(view->targetContent->userInfoRoot));
        EXPECT_EQ(view->targetContent->userInfoItem->userInfoItem->CurrentUserName(), mine ? "Bob" : "Alice");
        EXPECT_TRUE(Shown(view->targetContent->dmRoot));
        EXPECT_EQ(Shown(view->listedItemContent->myListingRoot), mine);
        EXPECT_EQ(view->listedItemContent->titleLabel->text(), "出品アイテム");
        EXPECT_FALSE(Shown(view->listedItemContent->tradeItemContent->addItemButton));
        view->Dispose();
        clock.AdvanceFrames(2);
    }
}

// With no trade made, the screen falls back to what the listing asked for and whom it was open to.
// PRIVATE is used first because it is the audience for which HistoryRow supplies a named user.
TEST_F(TradeHistoryViewTest, AListingThatEndedUntakenShowsItsWantedItemsAndAudience) {
    TradeHistoryView* view = Open(HistoryStatus::CANCELED, true, false, pb::TradeOpenType::PRIVATE);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->wishItemContent->itemRoot));
    EXPECT_FALSE(Shown(view->wishItemContent->largeItemRoot));
    // Both wanted items appear in the listing's order, not just one as after a trade.
    EXPECT_EQ(ShownIds(*view->wishItemContent), (Strings{"W1", "W2"}));
    // These rows carry no owned count, and a missing count must not be drawn as an item that can't
    // be traded.
    EXPECT_FALSE(view->wishItemContent->ItemObjects().at(0)->HasOption(ItemShow::Disable)) << "no trade marks";
    // Takes the expected text from the shared label function, so a change of wording there needs
    // no change here.
    EXPECT_EQ(view->targetContent->targetLabel->text(), Tamsine::Trade::TradeDefine::ToLabel(pb::TradeOpenType::PRIVATE));
    EXPECT_TRUE(Shown(view->targetContent->userInfoRoot));
    EXPECT_EQ(view->targetContent->userInfoItem->userInfoItem->CurrentUserName(), "Naomi");
    // The named user was only invited and did not trade, so no message button is offered.
    EXPECT_FALSE(Shown(view->targetContent->dmRoot));
    view->Dispose();
    clock.AdvanceFrames(2);

    // A public listing of mine that expired has nobody to show.
    view = Open(HistoryStatus::EXPIRED, true, true, pb::TradeOpenType::PUBLIC);
    ASSERT_NE(view, nullptr);
    // HistoryRow gives a null user for a public audience, and the screen must hide the user block
    // instead of showing an empty one.
    EXPECT_FALSE(Shown(view->targetContent->userInfoRoot));
}

TEST_F(TradeHistoryViewTest, TheEndTimeReadsAsLocalDateAndTime) {
    TradeHistoryView* view = Open(HistoryStatus::COMPLETED, false, false);
    ASSERT_NE(view, nullptr);
    // Month and day are written without leading zeros: 2026/1/2, not 2026/01/02. The hour is 03 in
    // UTC plus the fixture's nine.
    EXPECT_EQ(view->endTimeLabel->text(), "2026/1/2 12:04");
    // Times outside the calendar do not overflow.
    for (std::int64_t extreme : {INT64_MAX, INT64_MIN}) EXPECT_FALSE(TradeHistoryView::EndTimeText(extreme).empty());
}

TEST_F(TradeHistoryViewTest, TapsComeOutOfTheStreams) {
    // Completed with items waiting is the state that shows the receive button and the message
    // button together, so one screen serves for these taps.
    TradeHistoryView* view = Open(HistoryStatus::COMPLETED, true, true);
    ASSERT_NE(view, nullptr);
    int receives = 0, profiles = 0, dms = 0, backs = 0;
    std::vector<std::string> details;
    view->OnReceiveObservable().Subscribe([&](Engine::Rx::Unit) { ++receives; }).AddTo(subscriptions);
    view->OpenProfileObservable().Subscribe([&](Engine::Rx::Unit) { ++profiles; }).AddTo(subscriptions);
    view->OpenDmObservable().Subscribe([&](Engine::Rx::Unit) { ++dms; }).AddTo(subscriptions);
    view->OnBackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; }).AddTo(subscriptions);
    view->OpenItemDetailObservable().Subscribe([&](const std::string& id) { details.push_back(id); }).AddTo(subscriptions);
    Tap(view->receiveButton.Get());
    Tap(view->targetContent->userInfoItemButton.Get());
    Tap(view->targetContent->dmButton.Get());
    Tap(view->header->backButton.Get());
    Tap(view->listedItemContent->tradeItemContent->selectedItemObject->btnMain.Get());
    Tap(view->wishItemContent->LargeItemObjects().at(0)->selectedItemObject->btnMain.Get());
    // The layers' back action must be taken by the screen, hence the true result, and it comes out
    // of the same stream as the header's button. That is why two backs are counted below.
    EXPECT_TRUE(layers->OnBack());
    EXPECT_EQ(receives, 1);
    EXPECT_EQ(profiles, 1);
    EXPECT_EQ(dms, 1);
    EXPECT_EQ(backs, 2);
    // Both item cells feed one stream, in tap order: the listed D1, then the traded W1.
    EXPECT_EQ(details, (Strings{"D1", "W1"}));
}

// Covers a handler that closes the screen from inside the button's own event, followed by the flag
// change that a receipt brings.
TEST_F(TradeHistoryViewTest, AScreenClosedByItsReceiveHandlerStaysQuietWhenTheFlagChanges) {
    TradeHistoryView* view = Open(HistoryStatus::EXPIRED, true, true);
    ASSERT_NE(view, nullptr);
    view->OnReceiveObservable().Subscribe([view](Engine::Rx::Unit) { view->Dispose(); }).AddTo(subscriptions);
    Tap(view->receiveButton.Get());
    clock.AdvanceFrames(3);
    // The fixture still holds the entry, so this reaches a live property whose screen is gone. A
    // binding that outlived the screen would write to labels that no longer exist.
    entry->canReceive.SetValue(false);
    entry->Dispose();
    clock.AdvanceFrames(2);
}

// Built on the history tests' class rather than the plain screens fixture, because it needs Open
// and the entry it keeps.
class TradeHistoryPictureTest : public ScreenText::ViewPictures<TradeHistoryViewTest> {
protected:
    TradeHistoryPictureTest() : ViewPictures("trade_", 30) {}
};

TEST_F(TradeHistoryPictureTest, AnExpiredAndACompletedEntryShowTheirTexts) {
    // A private audience adds Naomi's name to the picture, so the user block is read along with
    // the notice and the receive button.
    TradeHistoryView* view = Open(HistoryStatus::EXPIRED, true, true, pb::TradeOpenType::PRIVATE);
    ASSERT_NE(view, nullptr);
    const auto expired = Shot("history_expired");
    EXPECT_TRUE(ScreenText::Shows(expired, {"トレード履歴", "出品期限切れ", "アイテムとダイヤを返却します",
                                            "2026/1/2 12:04", "出品アイテム", "春のワンピース", "ほしいアイテム",
                                            "Naomi", "受け取る"}))
        << ScreenText::Read(expired);
    // The first screen has to be gone before the second is drawn, or its texts could turn up in
    // the second picture.
    view->Dispose();
    clock.AdvanceFrames(2);
    view = Open(HistoryStatus::COMPLETED, false, false);
    ASSERT_NE(view, nullptr);
    const auto completed = Shot("history_completed");
    EXPECT_TRUE(ScreenText::Shows(completed, {"トレード成立", "送るアイテム", "星のブローチ", "トレードしたユーザー",
                                              "Alice"}))
        << ScreenText::Read(completed);
    // Nothing waits on this entry, so the receive label must be absent. This also shows that the
    // expired screen, which had it, is no longer in the picture.
    EXPECT_FALSE(ScreenText::Shows(completed, {"受け取る"}));
}

}  // namespace
}  // namespace TradeCellsTesting

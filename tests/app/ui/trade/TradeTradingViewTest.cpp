// The trading screen bound to a flow: what each step shows, the chosen item with its delete mark,
// the restriction notice, the step transition, the bottom room for the Next button and the taps
// that come out of its streams. Then the screen drawn in both steps and read back by OCR.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/app/ui/trade/TradeDealScreensFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeCellsTesting {
namespace {

using Tamsine::Trade::TradeTradingModel;

// Binds the screen to a flow held by a real model. Tests change the flow, through the model for
// the chosen item and through Step for the step, and then read what the screen made of it; they do
// not set the screen's parts directly.
class TradeTradingViewTest : public TradeDealScreensFixture {
protected:
    // A screen over a fresh flow of the search row, with the model that moves it.
    TradeTradingView* Open(bool canTrade = true, int restrictDay = 30) {
        // The flow has to be set up before TradingViewModel is handed to the screen. The 30 passed
        // here is what the fee label shows, and is separate from restrictDay, which feeds the
        // notice.
        model.InitViewModel(*SearchRow(), 30);
        TradeTradingView* view = OpenTrading();
        // A null view skips the binding and is returned as it is, so the test's own assert reports
        // it.
        if (view) view->SetViewModel(model.TradingViewModel(), canTrade, restrictDay);
        return view;
    }
    // Writes the step straight into the flow, so a test can jump to any step, Complete included,
    // without the model's own way of getting there.
    void Step(TradeStepType step) {
        // The model hands out its flow as read-only. The const cast and the downcast reach the
        // writable step property, which holds only as long as the object behind the interface is a
        // TradeTradingViewModel.
        auto flow = std::const_pointer_cast<Tamsine::Trade::IReadOnlyTradeTradingViewModel>(model.TradingViewModel());
        static_cast<Tamsine::Trade::TradeTradingViewModel&>(*flow).tradeStep.SetValue(step);
    }
    static std::string Title(const TradeTradingView& view) { return view.titleLabel->text(); }

    // All four constructor arguments are null, so tests here must keep to calls that work without
    // them: InitViewModel, TradingViewModel, SelectItem and Dispose.
    TradeTradingModel model{nullptr, nullptr, nullptr, nullptr};
};

TEST_F(TradeTradingViewTest, EachStepShowsItsTitleBlocksAndButtons) {
    TradeTradingView* view = Open();
    ASSERT_NE(view, nullptr);
    struct Case {
        TradeStepType step;
        const char* title;
        bool smallList, listerRow, counterpart, confirmArea, next;
    };
    // The item list with the lister's row and the counterpart with the confirm area take turns:
    // SelectItem shows the first pair, Confirm the second. Complete has an empty title and neither
    // pair, nor a Next button.
    const Case cases[] = {
        {TradeStepType::SelectItem, TradeTradingView::SelectItemText, true, true, false, false, true},
        {TradeStepType::Confirm, TradeTradingView::ConfirmText, false, false, true, true, false},
        {TradeStepType::Complete, "", false, false, false, false, false},
    };
    // Chosen before the walk, so each step is checked with an item already picked.
    model.SelectItem("W1");
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::ToString(c.step));
        Step(c.step);
        EXPECT_EQ(Title(*view), c.title);
        EXPECT_EQ(Shown(view->wishItemContent->itemRoot), c.smallList);
        EXPECT_TRUE(Shown(view->wishItemContent->largeItemRoot)) << "the chosen item always shows";
        EXPECT_EQ(Shown(view->listedItemContent->userInfoItem), c.listerRow);
        EXPECT_FALSE(Shown(view->listedItemContent->expireTimeRoot));
        EXPECT_EQ(Shown(view->targetContent), c.counterpart);
        // The first object stands for the group; at() throws if the list is empty.
        EXPECT_EQ(Shown(view->confirmOnlyObjects.at(0)), c.confirmArea);
        EXPECT_EQ(Shown(view->currencyItem), c.confirmArea);
        EXPECT_EQ(Shown(view->nextButton), c.next);
        EXPECT_FALSE(Shown(view->targetContent->dmRoot));
    }
    // The fee is the 30 that Open gave to the flow.
    EXPECT_EQ(view->feeLabel->text(), "30");
    EXPECT_EQ(view->listedItemContent->tradeItemContent->selectedItemObject->ItemId(), "D1");
    EXPECT_FALSE(Shown(view->listedItemContent->tradeItemContent->addItemButton)) << "another's listing takes nothing";
    EXPECT_EQ(view->listedItemContent->userInfoItem->userInfoItem->CurrentUserName(), "Alice");
    EXPECT_EQ(view->targetContent->userInfoItem->userInfoItem->CurrentUserName(), "Alice");
    // The loop ended on Complete, where the small list is hidden and W1 is chosen, yet both wanted
    // items are still in it: choosing one does not take it out.
    EXPECT_EQ(ShownIds(*view->wishItemContent), (Strings{"W1", "W2"}));
}

TEST_F(TradeTradingViewTest, TheChosenItemShowsWithItsDeleteMarkWhoseTapClearsTheChoice) {
    TradeTradingView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* none = view->wishItemContent->noItemLabelRoot.Get();
    EXPECT_TRUE(Shown(none));
    // With nothing chosen, the cell in the chosen item's place reads as a plus.
    EXPECT_EQ(ShownCells(*view->wishItemContent), Strings{"+"});
    EXPECT_FALSE(view->nextButton->interactable());

    std::vector<std::string> unselected;
    view->UnselectItemObservable()
        .Subscribe([&](const std::string& id) {
            unselected.push_back(id);
            // Selecting the item that is already chosen clears the choice. The tap only reports
            // the id; had the screen cleared the choice by itself, this call would choose W2 again
            // and the checks below would fail.
            model.SelectItem(id);
        })
        .AddTo(subscriptions);
    model.SelectItem("W2");
    EXPECT_FALSE(Shown(none));
    EXPECT_EQ(ShownCells(*view->wishItemContent), Strings{"W2"});
    EXPECT_TRUE(view->wishItemContent->LargeItemObjects().at(0)->selectedItemObject->HasOption(ItemShow::Delete));
    // W2 is the second wanted item, hence index 1 in the small list and index 0 among the large
    // ones, where it stands alone.
    EXPECT_TRUE(view->wishItemContent->ItemObjects().at(1)->HasOption(ItemShow::SelectFrame));
    EXPECT_TRUE(view->nextButton->interactable());

    Tap(view->wishItemContent->LargeItemObjects().at(0)->selectedItemObject->delete_.Get());
    EXPECT_EQ(unselected, Strings{"W2"});
    EXPECT_TRUE(Shown(none));
    EXPECT_EQ(ShownCells(*view->wishItemContent), Strings{"+"});
    EXPECT_FALSE(view->nextButton->interactable());

    // At Confirm the chosen item can no longer be taken out.
    model.SelectItem("W1");
    Step(TradeStepType::Confirm);
    EXPECT_FALSE(view->wishItemContent->LargeItemObjects().at(0)->selectedItemObject->HasOption(ItemShow::Delete));
}

TEST_F(TradeTradingViewTest, ARestrictedAccountSeesTheNoticeAndCannotOpenAWantedItemToChooseIt) {
    for (bool canTrade : {true, false}) {
        SCOPED_TRACE(canTrade ? "can trade" : "restricted");
        // 14 differs from the default of 30, so the label shows that the argument reached it.
        TradeTradingView* view = Open(canTrade, 14);
        ASSERT_NE(view, nullptr);
        std::vector<std::pair<std::string, bool>> opened;
        // This subscription writes into a vector that lives for one pass of the loop, so it is
        // disposed by hand at the end of the pass and not left to the fixture.
        auto subscription = view->OpenItemDetailObservable().Subscribe([&](const std::pair<std::string, bool>& tap) {
            opened.push_back(tap);
        });
        EXPECT_EQ(Shown(view->restrictRoot), !canTrade);
        // The text is filled in for both accounts, even while the notice itself is hidden.
        EXPECT_EQ(view->restrictLabel->text(), "アカウント作成から14日");
        Tap(view->wishItemContent->ItemObjects().at(0)->btnMain.Get());
        Tap(view->listedItemContent->tradeItemContent->selectedItemObject->btnMain.Get());
        std::vector<std::pair<std::string, bool>> expected;
        // An account that can trade gets W1 with true, then D1 with false. A restricted one gets
        // D1 alone: the tap on the wanted item reports nothing, while the listed item can still be
        // opened.
        if (canTrade) expected.emplace_back("W1", true);
        expected.emplace_back("D1", false);
        EXPECT_EQ(opened, expected);
        subscription.Dispose();
        // The screen is closed and given two frames to go before the next pass opens another one.
        view->Dispose();
        clock.AdvanceFrames(2);
    }
    EXPECT_EQ(TradeTradingView::RestrictText(0), "アカウント作成から0日");
}

TEST_F(TradeTradingViewTest, AStepChangeFadesInAndSlidesFromTheSideItCameFrom) {
    TradeTradingView* view = Open();
    ASSERT_NE(view, nullptr);
    // Lets anything started by opening run out, so that the values below are the resting state
    // each transition has to return to.
    clock.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(view->contentCanvasGroup->alpha(), 1);
    EXPECT_FLOAT_EQ(view->scrollContent->anchoredPosition().x, 0);
    // Going forward to Confirm starts at the positive offset and going back to SelectItem at the
    // negative one, so the two directions slide in from opposite sides.
    for (auto [step, from] : {std::pair{TradeStepType::Confirm, TradeTradingView::TransitionOffset},
                              std::pair{TradeStepType::SelectItem, -TradeTradingView::TransitionOffset}}) {
        SCOPED_TRACE(Engine::ToString(step));
        Step(step);
        // The starting values are in place as soon as the step is written, with no clock advance
        // in between, so the new content is not drawn at rest first.
        EXPECT_TRUE(view->IsTransitionRunning());
        EXPECT_FLOAT_EQ(view->contentCanvasGroup->alpha(), 0);
        EXPECT_FLOAT_EQ(view->scrollContent->anchoredPosition().x, from);
        // At 0.15 s the fade must be partly done, and 0.3 s later, at 0.45 s, it must be over.
        clock.AdvanceSeconds(0.15);
        EXPECT_GT(view->contentCanvasGroup->alpha(), 0);
        EXPECT_LT(view->contentCanvasGroup->alpha(), 1);
        clock.AdvanceSeconds(0.3);
        EXPECT_FALSE(view->IsTransitionRunning());
        EXPECT_FLOAT_EQ(view->contentCanvasGroup->alpha(), 1);
        EXPECT_FLOAT_EQ(view->scrollContent->anchoredPosition().x, 0);
    }
    // A step during a transition replaces it, starting over.
    Step(TradeStepType::Confirm);
    clock.AdvanceSeconds(0.2);
    Step(TradeStepType::SelectItem);
    // The new slide begins at its full offset on its own side, not at the point the replaced one
    // had reached.
    EXPECT_FLOAT_EQ(view->scrollContent->anchoredPosition().x, -TradeTradingView::TransitionOffset);
    clock.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(view->scrollContent->anchoredPosition().x, 0);
}

TEST_F(TradeTradingViewTest, TheContentLeavesRoomForTheNextButtonAndFillsTheViewport) {
    struct Case {
        float spacing, height;
        bool next;
        int inset;
    };
    // Without the button the inset is the spacing; with it, the button's height plus the spacing
    // twice: 100 + 2 * 20 = 140. Halves round to the even number, so 20.5 gives 20, 21.5 gives 22,
    // and 50 + 2 * 10.25 = 70.5 gives 70.
    const Case cases[] = {
        {20, 100, true, 140}, {20, 100, false, 20}, {20.5f, 0, false, 20}, {21.5f, 0, false, 22}, {10.25f, 50, true, 70},
    };
    for (const Case& c : cases) EXPECT_EQ(TradeTradingView::BottomInset(c.spacing, c.height, c.next), c.inset);

    TradeTradingView* view = Open();
    ASSERT_NE(view, nullptr);
    const float spacing = view->contentLayout->spacing();
    // The height is measured while the button still shows, and the same value serves for both
    // steps below.
    const float next = static_cast<Engine::RectTransform*>(view->nextButton->transform())->rect().height();
    EXPECT_EQ(view->contentLayout->padding().bottom, TradeTradingView::BottomInset(spacing, next, true));
    Step(TradeStepType::Confirm);
    EXPECT_EQ(view->contentLayout->padding().bottom, TradeTradingView::BottomInset(spacing, next, false));

    // The minimum height is compared after a frame has passed, since it follows the viewport from
    // frame to frame.
    clock.Advance();
    EXPECT_FLOAT_EQ(view->contentLayoutElement->minHeight(), view->scrollViewport->rect().height());
    // Raising the lower edge changes the viewport's height after the screen is bound, so a minimum
    // height taken only once at opening would fail the second comparison.
    view->scrollViewport->SetOffsetMin({0, 300});
    clock.Advance();
    EXPECT_FLOAT_EQ(view->contentLayoutElement->minHeight(), view->scrollViewport->rect().height());
}

TEST_F(TradeTradingViewTest, BackAndNextComeFromEveryButtonAndTheBackKey) {
    TradeTradingView* view = Open();
    ASSERT_NE(view, nullptr);
    int backs = 0;
    int nexts = 0;
    int profiles = 0;
    view->OnBackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; }).AddTo(subscriptions);
    view->OnNextObservable().Subscribe([&](Engine::Rx::Unit) { ++nexts; }).AddTo(subscriptions);
    view->OnOpenProfileObservable().Subscribe([&](Engine::Rx::Unit) { ++profiles; }).AddTo(subscriptions);
    // Next cannot be pressed until an item is chosen, so the choice has to come before the tap.
    model.SelectItem("W1");
    Tap(view->nextButton.Get());
    Tap(view->header->backButton.Get());
    Tap(view->listedItemContent->userInfoItemButton.Get());
    Step(TradeStepType::Confirm);
    // Half a second is enough for the step's transition to end before the buttons of the confirm
    // area are tapped.
    clock.AdvanceSeconds(0.5);
    Tap(view->confirmButton.Get());
    Tap(view->backButton.Get());
    Tap(view->targetContent->userInfoItemButton.Get());
    EXPECT_TRUE(layers->OnBack());
    // Next and the confirm button share one stream and make 2. The header, the back button and the
    // back key make 3, and the lister's row and the counterpart make 2 profile taps.
    EXPECT_EQ(nexts, 2);
    EXPECT_EQ(backs, 3);
    EXPECT_EQ(profiles, 2);
    EXPECT_TRUE(view->gameObject()->activeSelf()) << "the back key leaves the closing to the presenter";
}

// Has no expectations after the opening; it passes when nothing fails while the screen closes
// inside its own handler and the flow keeps changing afterwards.
TEST_F(TradeTradingViewTest, AScreenClosedFromItsOwnBackHandlerAndADisposedFlowEndQuietly) {
    TradeTradingView* view = Open();
    ASSERT_NE(view, nullptr);
    view->OnBackObservable().Subscribe([view](Engine::Rx::Unit) { view->Dispose(); }).AddTo(subscriptions);
    // The step change starts a transition, and the tap follows without the clock being advanced
    // here, so the close comes just after the slide has begun.
    Step(TradeStepType::Confirm);
    Tap(view->header->backButton.Get());
    clock.AdvanceFrames(3);
    // The flow outlives the screen: later changes reach nothing.
    model.SelectItem("W2");
    Step(TradeStepType::SelectItem);
    // The flow is disposed last, after the screen that was bound to it has gone.
    model.Dispose();
    clock.AdvanceFrames(3);
}

class TradeTradingPictureTest : public ScreenText::ViewPictures<TradeTradingViewTest> {
protected:
    TradeTradingPictureTest() : ViewPictures("trade_", 30) {}
};

TEST_F(TradeTradingPictureTest, BothStepsShowTheirTexts) {
    // A restricted account is used so that the notice is in the picture. Confirm can still be
    // reached, because Step writes it directly.
    TradeTradingView* view = Open(false, 30);
    ASSERT_NE(view, nullptr);
    model.SelectItem("W1");
    const auto select = Shot("trading_select");
    EXPECT_TRUE(ScreenText::Shows(select, {"トレード手続き", "送るアイテムを選択してください", "出品アイテム",
                                           "春のワンピース", "Alice", "送るアイテム", "星のブローチ",
                                           "アカウント作成から30日", "次へ"}))
        << ScreenText::Read(select);
    Step(TradeStepType::Confirm);
    const auto confirm = Shot("trading_confirm");
    EXPECT_TRUE(ScreenText::Shows(confirm, {"トレード手続き", "この内容でトレードします", "春のワンピース",
                                            "星のブローチ"}))
        << ScreenText::Read(confirm);
    // The confirm area is below: the user scrolls down to it.
    Engine::RectTransform* content = view->scrollContent.Get();
    // The part of the content that does not fit in the viewport. A positive y moves the content up
    // by that much and brings its end into view; when everything fits, max keeps it at 0 instead
    // of pushing it down.
    const float below = content->rect().height() - view->scrollViewport->rect().height();
    content->SetAnchoredPosition({0, std::max(0.0f, below)});
    const auto bottom = Shot("trading_confirm_bottom");
    EXPECT_TRUE(ScreenText::Shows(bottom, {"トレード相手", "Alice", "トレード手数料", "30", "ダイヤ", "トレードする", "戻る"}))
        << ScreenText::Read(bottom);
    // Read from the picture taken before scrolling, and as a single text, so the check is about
    // the Next button alone.
    EXPECT_FALSE(ScreenText::Shows(confirm, {"次へ"}));
}

}  // namespace
}  // namespace TradeCellsTesting

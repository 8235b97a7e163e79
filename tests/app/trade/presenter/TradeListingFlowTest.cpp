/*
 * Walks the listing screen through its steps, from the item to list, over the wanted items, to
 * Confirm, and checks what the user sees and what the server is asked. Choices go through the home
 * scene's chooser: a tap on an add slot leaves its request in asked and lastInventory, and calling
 * lastInventory.onSelect stands for the user's pick. Step and choices are read from the listing
 * model, while screens and toasts are read from the open layers. Server calls are counted around a
 * step, or held back so that a Clear can come first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/trade/IReadOnlyTradeListingViewModel.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeUiEvent.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/network/proto/IItemMasterData.h"
#include "tests/app/trade/presenter/TradeFlowFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradePresenterTesting {
namespace {

using Tamsine::Trade::ListingStepType;
using Tamsine::UI::TradeListingView;
using Strings = std::vector<std::string>;

inline constexpr const char* ListingMethod = "/pb.TradeService/Listing";

class TradeListingFlowTest : public TradeFlowFixture {
protected:
    // The listing screen over the top's Listing tab, as its start button asks for it.
    TradeListingView* OpenListing() {
        // The top is opened just when there is none, so a second call while the listing screen is
        // up repeats the request and leaves the top as it is.
        if (!presenter->TopView()) OpenTop(Tab::Listing);
        Finish(presenter->InvokeUiEventAsync(Tamsine::Trade::TradeUiEvent::OpenListing));
        Frames();
        return presenter->ListingView();
    }
    // Fetched from the model anew on each call, since a Clear or a new listing can change which
    // view model is current. It may be null when no listing is in progress.
    std::shared_ptr<const Tamsine::Trade::IReadOnlyTradeListingViewModel> Flow() {
        return bundle->ListingModel().ListingViewModel();
    }
    // None covers both a missing view model and one whose own step is None, so it can be asked
    // after the screen has closed.
    ListingStepType Step() { return Flow() ? Flow()->ListingStep().Value() : ListingStepType::None; }
    // Needs a listing in progress, as Flow() is used unchecked. An empty string means that no item
    // is chosen yet.
    std::string ListedItem() {
        const auto& item = Flow()->ListingItem().Value();
        return item ? item->ItemId() : "";
    }
    // Ids in the order the view model holds them; a missing list counts as empty. Like ListedItem,
    // it needs a listing in progress.
    Strings Wanted() {
        Strings ids;
        if (const auto& wishes = Flow()->WishItems().Value())
            for (const auto& wish : *wishes) ids.push_back(wish->ItemMasterData()->ItemId());
        return ids;
    }
    void Back(TradeListingView& view) { Tap(view.header->backButton.Get()); }
    // The floating Next button, or at Confirm the listing button.
    void Next(TradeListingView& view) {
        Engine::Button* next = view.nextButton.Get();
        // activeInHierarchy also turns false when a parent is hidden, so the floating button is
        // passed over even if its own flag is still on.
        if (!next || !next->gameObject()->activeInHierarchy()) next = view.confirmButton.Get();
        Tap(next);
        // Matters at Confirm, where the tap sends the listing: the helper returns after the answer
        // is in. The steps before it send no listing, so there is nothing to wait for.
        Settle([&] { return !bundle->ListingModel().IsListing(); });
        Frames();
    }
    // The wanted items' add slot: the block's button, or the empty large cell.
    void TapAddWish(TradeListingView& view) {
        // Which slot is showing depends on the block's state, so the block's button is tried first
        // and then the large cells. One tap is made at most, on the first visible slot.
        Tamsine::UI::TradeWishItemContent& block = *view.wishItemContent;
        if (block.addItemButton && block.addItemButton->gameObject()->activeInHierarchy()) {
            Tap(block.addItemButton.Get());
            return;
        }
        for (Tamsine::UI::TradeItemContent* cell : block.LargeItemObjects())
            if (cell->gameObject()->activeInHierarchy() && cell->addItemButton &&
                cell->addItemButton->gameObject()->activeInHierarchy()) {
                Tap(cell->addItemButton.Get());
                return;
            }
        ADD_FAILURE() << "no add slot for a wanted item";
    }
    // Chooses `item` to list and `wanted` in the choosers the screen asks the home scene for.
    void ReachConfirm(TradeListingView& view, const std::string& item, const Strings& wanted) {
        // Has to start at the first step with nothing chosen. Each tap replaces lastInventory, so
        // onSelect is called right after the tap it belongs to. With one wanted item, it takes two
        // picks and three Next taps to reach Confirm.
        Tap(view.listedItemContent->tradeItemContent->addItemButton.Get());
        lastInventory.onSelect(item);
        Next(view);
        for (const std::string& id : wanted) {
            TapAddWish(view);
            lastInventory.onSelect(id);
        }
        Next(view);
        Next(view);
        // A failed ASSERT leaves this helper, not the calling test, which goes on to its next
        // line.
        ASSERT_EQ(Step(), ListingStepType::Confirm);
    }
    bool ListingOpen() {
        return !OpenOf<TradeListingView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeListingView).empty();
    }
    // A toast without a text object appears as "?", so it still counts as shown and can't pass for
    // an empty list.
    Strings Toasts() {
        Strings shown;
        for (auto* toast :
             OpenOf<Tamsine::UI::TopToastLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::TopToast))
            shown.push_back(toast->messageText ? toast->messageText->text() : "?");
        return shown;
    }
};

TEST_F(TradeListingFlowTest, AListingRunsThroughTheChoosersToTheToastAndTheListingTabReloadedFromTheServer) {
    // One listing of the user's is open already: the count after the new one is the server's 2.
    file.listings.push_back(Listing(3, "dress", Self));
    // Set to agree with the one listing seeded above; the count checked at the end then has to go
    // from 1 to 2.
    file.info.set_listing_count(1);
    Install();
    Tamsine::UI::TradeTopView* top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(bundle->TradeInfo()->ListingCount().Value(), 1);
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);
    EXPECT_EQ(scopes.held, 2) << "the listing screen holds its own light scope beside the top's";

    // Drops the requests made while the screens opened, so the comparison below sees the chooser's
    // alone.
    asked.clear();
    Tap(view->listedItemContent->tradeItemContent->addItemButton.Get());
    ASSERT_EQ(asked, (Strings{"inventory wish=false exclude= title=出品するアイテム button=OK worn=全て着用中のため出品できません"}));
    EXPECT_EQ(lastInventory.subTitle, "2個以上所持しているアイテムが表示されます");
    EXPECT_TRUE(lastInventory.isShowAvatarInUseLabel);
    lastInventory.onSelect("gift");
    EXPECT_EQ(ListedItem(), "gift");
    Next(*view);
    ASSERT_EQ(Step(), ListingStepType::SelectWishItems);

    // The wish-list chooser never offers what is chosen already.
    asked.clear();
    // Three taps but two picks: the last chooser is opened just to see both ids excluded, and is
    // left without a choice, so Wanted() stays at two.
    TapAddWish(*view);
    lastInventory.onSelect("want_a");
    TapAddWish(*view);
    lastInventory.onSelect("want_b");
    TapAddWish(*view);
    EXPECT_EQ(asked, (Strings{"inventory wish=true exclude= title= button=OK worn=全て着用中のため出品できません",
                              "inventory wish=true exclude=want_a title= button=OK worn=全て着用中のため出品できません",
                              "inventory wish=true exclude=want_a,want_b title= button=OK worn=全て着用中のため出品できません"}));
    EXPECT_FALSE(lastInventory.isShowAvatarInUseLabel);
    EXPECT_EQ(Wanted(), (Strings{"want_a", "want_b"}));
    Next(*view);
    Next(*view);
    ASSERT_EQ(Step(), ListingStepType::Confirm);

    // Taken at Confirm, after the loads that opening the tab caused, so one call more is the
    // reload that follows the listing.
    const std::size_t listsBefore = Calls(MyListMethod);
    Next(*view);
    // Next returns when the answer is in, which can be before the screen has closed, so the
    // closing is waited for separately.
    Settle([&] { return !ListingOpen(); });
    EXPECT_FALSE(ListingOpen()) << "a listing made closes its screen";
    EXPECT_EQ(Toasts(), Strings{"出品しました"});
    Idle();
    EXPECT_EQ(Calls(MyListMethod), listsBefore + 1) << "the Listing tab reloads from the server";
    EXPECT_EQ(top->CurrentTabType().Value(), Tab::Listing);
    EXPECT_EQ(bundle->TradeInfo()->ListingCount().Value(), 2) << "the count is the server's, not a guess of 1";
    EXPECT_EQ(inventory.PossessCount("gift"), 1);
    EXPECT_EQ(scopes.held, 1) << "only the top's light scope is left";
    // The toast shows once.
    Frames(200);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(TradeListingFlowTest, FromAnotherTabTheListingStillReloadsTheOwnListingsForTheCount) {
    Tamsine::UI::TradeTopView* top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    ReachConfirm(*view, "gift", {"want_a"});
    // As a notification's trade link does while the listing screen is up.
    Finish(presenter->OpenTopAsync(Tab::History));
    Idle();
    ASSERT_EQ(top->CurrentTabType().Value(), Tab::History);
    // Both counts are taken after the switch to History has gone idle, so that its own load isn't
    // mistaken for the reload after the listing.
    const std::size_t histories = Calls(HistoryMethod);
    const std::size_t lists = Calls(MyListMethod);
    Next(*view);
    Idle();
    EXPECT_EQ(Calls(HistoryMethod), histories + 1) << "the tab shown reloads";
    EXPECT_EQ(Calls(MyListMethod), lists + 1);
    // No listing was seeded here, so the new one alone makes the count 1.
    EXPECT_EQ(bundle->TradeInfo()->ListingCount().Value(), 1);
}

TEST_F(TradeListingFlowTest, BackAtTheFirstStepAsksWhileLaterStepsGoBackAtOnce) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    // Even before anything is chosen.
    Back(*view);
    EXPECT_EQ(DialogLines(), Strings{"-|出品手続きを終了します|OK,キャンセル"});
    // Buttons are pressed by their place in the dialog's list, from 0: here 1 is キャンセル and,
    // further down, 0 is OK.
    PressDialog(1);
    EXPECT_TRUE(ListingOpen()) << "キャンセル keeps the screen";
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);

    Tap(view->listedItemContent->tradeItemContent->addItemButton.Get());
    lastInventory.onSelect("gift");
    Next(*view);
    ASSERT_EQ(Step(), ListingStepType::SelectWishItems);
    // Going back a step asks nothing and keeps the item chosen; the question belongs to leaving
    // the flow from its first step.
    Back(*view);
    EXPECT_TRUE(DialogLines().empty());
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);
    EXPECT_EQ(ListedItem(), "gift");

    Back(*view);
    PressDialog(0);
    EXPECT_EQ(Step(), ListingStepType::None);
    EXPECT_FALSE(ListingOpen());
    EXPECT_TRUE(Toasts().empty()) << "leaving is no listing";
    EXPECT_EQ(Calls(ListingMethod), 0u);
}

TEST_F(TradeListingFlowTest, AskingToListWhileTheScreenIsOpenKeepsTheListingInProgress) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    Tap(view->listedItemContent->tradeItemContent->addItemButton.Get());
    lastInventory.onSelect("gift");
    // Compared by identity below: a restarted listing would be another object, even if it held the
    // same item.
    const auto flow = Flow();
    EXPECT_EQ(OpenListing(), view);
    EXPECT_EQ(Flow(), flow);
    EXPECT_EQ(ListedItem(), "gift");
    EXPECT_EQ(OpenOf<TradeListingView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeListingView).size(), 1u);
}

TEST_F(TradeListingFlowTest, ARefusalOrTooFewDiamondsKeepsTheScreenAtConfirmWithItsMessage) {
    struct Case {
        const char* name;
        bool poor;
        const char* dialog;
    };
    // The two cases differ in the wallet: 4 doesn't cover the fee, while 10 does, so that the
    // second amount lets the request reach the server and meet its refusal.
    const Case cases[] = {
        {"the server refuses", false, "エラー|出品に失敗しました\n出品できる回数を超過しました|OK"},
        {"the fee is not covered", true, "-|ダイヤが足りません|OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradeListingView* view = OpenListing();
        ASSERT_NE(view, nullptr);
        ReachConfirm(*view, "gift", {"want_a"});
        // Set after Confirm is reached, so the balance that counts is the one at the final tap.
        wallet.UpdateCoin("0", c.poor ? "4" : "10");
        if (!c.poor) {
            auto reply = std::make_shared<pb::ListingResponse>();
            reply->set_result(pb::ListingResponse::OVER_COUNT);
            server->rpcScript().ForceNextReply(ListingMethod, reply);
        }
        Next(*view);
        EXPECT_EQ(DialogLines(), Strings{c.dialog});
        EXPECT_TRUE(ListingOpen());
        EXPECT_EQ(Step(), ListingStepType::Confirm);
        EXPECT_TRUE(Toasts().empty());
        // The dialog is closed and the trade cleared so that the next case opens a fresh screen;
        // ReachConfirm needs to begin at the first step.
        PressDialog(0);
        presenter->Clear();
        Frames();
    }
}

TEST_F(TradeListingFlowTest, AnswersForAClearedScreenLeaveTheNextListingAlone) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    Tap(view->listedItemContent->tradeItemContent->addItemButton.Get());
    // A copy of the callback, taken because the test calls it after its screen is gone, as a
    // chooser answering late would.
    const auto staleChooser = lastInventory.onSelect;
    // Puts up the question about leaving, so that the Clear has an open dialog to take away as
    // well as the screen.
    Back(*view);
    // The home scene switches screens: everything of the trade goes, the dialog too.
    presenter->Clear();
    Frames();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(ListingOpen());

    TradeListingView* again = OpenListing();
    ASSERT_NE(again, nullptr);
    // A new listing is in progress by now, so a callback that merely looked up the current one
    // would wrongly set gift on it.
    staleChooser("gift");
    EXPECT_EQ(ListedItem(), "") << "a chooser of the cleared screen chooses nothing";
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);
}

TEST_F(TradeListingFlowTest, AClearWhileTheListingIsSentShowsNoMessageOnTheFreshScreen) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    ReachConfirm(*view, "gift", {"want_a"});
    Hold(ListingMethod);
    // The same steps as Tap, without the Settle that Next adds: that would wait for IsListing to
    // end while the answer is held back.
    clock.AdvanceRealTime(0.5);
    clock.Advance();
    UiKitTest::Click(view->confirmButton.Get());
    Frames();
    presenter->Clear();
    Frames();
    // Released after the Clear but before the new screen opens, so the old answer can arrive while
    // the fresh listing is in progress.
    server->rpcScript().Release(ListingMethod);
    TradeListingView* again = OpenListing();
    ASSERT_NE(again, nullptr);
    Settle([&] { return !bundle->ListingModel().IsListing(); });
    // Some frames more after the answer, so that a late dialog or toast would have come up before
    // the checks.
    Frames(30);
    EXPECT_TRUE(DialogLines().empty());
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);
}

// Pictures of what the flow shows the user, read back.
class TradeListingFlowPictureTest : public ScreenText::WithDrawnNativeTexts<TradeListingFlowTest> {
protected:
    std::filesystem::path Shot(const std::string& name) {
        // Lets the screen settle before the picture is taken. An empty path fails the test but is
        // still returned, so the caller's reading goes ahead.
        Frames(40);
        const auto file = ScreenText::NativeTextPictures::Shot("trade_flow_" + name);
        EXPECT_FALSE(file.empty());
        return file;
    }
};

TEST_F(TradeListingFlowPictureTest, TheFirstStepQuestionAndTheListedToastShowTheirTexts) {
    TradeListingView* view = OpenListing();
    ASSERT_NE(view, nullptr);
    Back(*view);
    const auto leave = Shot("listing_leave");
    EXPECT_TRUE(ScreenText::Shows(leave, {"出品手続きを終了します", "OK", "キャンセル"})) << ScreenText::Read(leave);
    // Cancelling keeps the screen at its first step, where ReachConfirm has to start.
    PressDialog(1);

    ReachConfirm(*view, "gift", {"want_a"});
    Next(*view);
    // The toast goes away by itself, so this picture is taken after 5 frames rather than through
    // the helper, which waits 40.
    Frames(5);
    const auto listed = ScreenText::NativeTextPictures::Shot("trade_flow_listing_listed");
    EXPECT_TRUE(ScreenText::Shows(listed, {"出品しました"})) << ScreenText::Read(listed);
}

}  // namespace
}  // namespace TradePresenterTesting

/*
 * Follows a user through the open trade top: loading tabs, asking for the top again, leaving with
 * back, cancelling a listing and filtering a search. Each flow is checked from two sides, by what
 * the layers show and by which requests the server received. Holding a method on the server gives
 * the tests a stable moment between request and answer, for example to see a list while it loads.
 * The final fixture draws some of the same questions as pictures and reads their texts back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeTopSearchModel.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "app/ui/widget/ExTmpText.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/trade/presenter/TradePresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"

namespace TradePresenterTesting {
namespace {

using Strings = std::vector<std::string>;
using Tamsine::UI::TradeTopView;

class TradeTopFlowTest : public TradePresenterFixture {
protected:
    // A part counts as shown only if all its parents are active too. A null part counts as hidden.
    static bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
    // Keeps the same half second of real time between clicks as PressDialog, for buttons outside
    // dialogs.
    void Tap(Engine::Button* button) {
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
        Frames();
    }
    void Select(TradeTopView& top, Tab tab, bool force) {
        top.SetTabType(tab, force);
        Idle();
    }
    // Looks the card up by trade id among the cards now shown, passing over those without a
    // listing. Tests call it again for each use and read nullptr as "no longer listed".
    Tamsine::UI::TradeTopListingItemView* Card(TradeTopView& top, std::int64_t tradeId) {
        for (auto* card : top.ListingView()->ShownCards())
            if (card->Current() && card->Current()->tradeId == tradeId) return card;
        return nullptr;
    }
    std::vector<std::int64_t> CancelsAsked() const {
        std::vector<std::int64_t> ids;
        // Ids come in the order of the calls, and a cancel sent twice appears twice. The reference
        // cast throws std::bad_cast if a recorded request has another type.
        for (const auto& call : server->rpcScript().CallsOf(CancelMethod))
            if (call.request) ids.push_back(dynamic_cast<const pb::CancelTradeRequest&>(*call.request).trade_id());
        return ids;
    }
};

TEST_F(TradeTopFlowTest, EachTabLoadsWhenShownAndTheSameTabLoadsAgainOnlyWithForce) {
    // Starts on History so that a top which loaded Search first, whatever tab was asked for, would
    // be noticed.
    TradeTopView* top = OpenTop(Tab::History);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(presenter->OpenedTab(), Tab::History);
    EXPECT_EQ(Calls(HistoryMethod), 1u) << "opening on History loads the history first";
    EXPECT_EQ(Calls(SearchMethod), 0u);
    EXPECT_EQ(Calls(MyListMethod), 0u);

    Select(*top, Tab::History, false);
    EXPECT_EQ(Calls(HistoryMethod), 1u) << "the tab shown already reloads nothing";
    Select(*top, Tab::History, true);
    EXPECT_EQ(Calls(HistoryMethod), 2u) << "a forced selection reloads it";

    Select(*top, Tab::Search, false);
    EXPECT_EQ(Calls(SearchMethod), 1u);
    Select(*top, Tab::Listing, false);
    EXPECT_EQ(Calls(MyListMethod), 1u);
    // Four selections later the trade information has still been loaded once; only the lists are
    // fetched per tab.
    EXPECT_EQ(Calls(InfoMethod), 1u);
}

TEST_F(TradeTopFlowTest, AnOpenTopKeepsItsInformationAndOnlyReloadsTheTabAsked) {
    TradeTopView* top = OpenTop(Tab::Search);
    ASSERT_NE(top, nullptr);
    // Holds the object itself, so the later comparison can show that it was updated in place and
    // not replaced.
    const auto info = bundle->TradeInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ListingCount().Value(), 0);

    // The user listed meanwhile elsewhere; the trade event asks for the listings.
    file.listings.push_back(Listing(5, "dress", Self));
    file.listings.push_back(Listing(6, "gift", Self));
    Install();
    EXPECT_EQ(Finish(presenter->OpenTopAsync(Tab::Listing)), nullptr) << "no second top";
    Idle();
    EXPECT_EQ(Calls(InfoMethod), 1u) << "nothing loads under the open screen";
    EXPECT_EQ(OpenTops(), 1u);
    EXPECT_EQ(presenter->TopView(), top);
    EXPECT_EQ(presenter->OpenedTab(), Tab::Listing);
    EXPECT_EQ(bundle->TradeInfo(), info) << "the tab counts stay bound to the information the bundle updates";
    // The count rises from 0 to 2 through the listing load alone, as GetTradeInfo was not called
    // again.
    EXPECT_EQ(info->ListingCount().Value(), 2);

    // Asked again for the tab it shows, it reloads it.
    EXPECT_EQ(Finish(presenter->OpenTopAsync(Tab::Listing)), nullptr);
    // The first listing load came from switching to the tab, the second comes from asking for the
    // tab already shown.
    Settle([&] { return Calls(MyListMethod) == 2; });
    EXPECT_EQ(Calls(MyListMethod), 2u);
}

TEST_F(TradeTopFlowTest, RequestsWhileTheInformationLoadsOpenOneTopOnTheLatestTab) {
    Hold(InfoMethod);
    auto first = presenter->OpenTopAsync(Tab::Search);
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(InfoMethod) == 1; }));
    // The second request only changes the tab to open. It ends at once with no view, while the
    // first task stays responsible for the top.
    auto second = presenter->OpenTopAsync(Tab::History);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), nullptr);
    server->rpcScript().Release(InfoMethod);
    EXPECT_NE(Finish(std::move(first)), nullptr);
    Settle([&] { return Calls(HistoryMethod) == 1; });
    Frames();
    EXPECT_EQ(Calls(InfoMethod), 1u);
    EXPECT_EQ(OpenTops(), 1u);
    EXPECT_EQ(presenter->OpenedTab(), Tab::History);
    // The tab of the first request is never loaded; by the time the top opens, History has
    // replaced it.
    EXPECT_EQ(Calls(SearchMethod), 0u);
}

TEST_F(TradeTopFlowTest, AFailedInformationLoadOpensNothing) {
    // The bundle now gets a null client, so loading the information fails without the server being
    // involved.
    withClient = false;
    EXPECT_EQ(Finish(presenter->OpenTopAsync(Tab::Search)), nullptr);
    Frames();
    EXPECT_EQ(OpenTops(), 0u);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(scopes.handedOut, 0);

    // A failure after a success keeps the screen closed as well.
    withClient = true;
    ASSERT_NE(OpenTop(Tab::Search), nullptr);
    presenter->Close();
    Frames();
    // The information loaded for the previous top does not stand in for a new load: the next
    // opening has to succeed by itself.
    withClient = false;
    EXPECT_EQ(Finish(presenter->OpenTopAsync(Tab::Search)), nullptr);
    EXPECT_EQ(OpenTops(), 0u);
}

TEST_F(TradeTopFlowTest, ATabLoadEndsQuietlyWhenItsTopIsGone) {
    for (const bool byDispose : {false, true}) {
        SCOPED_TRACE(byDispose ? "Dispose" : "Clear");
        if (!presenter) {
            presenter = MakePresenter();
            Record(*presenter);
        }
        // Gives the held search a real row, so the late answer carries content for a list view
        // that is gone.
        file.listings = {Listing(3, "hat", "st")};
        Install();
        Hold(SearchMethod);
        // The opening task ends although the search is still held: a top opens without waiting for
        // the list of its tab.
        Tamsine::UI::TradeTopView* top = Keep(Finish(presenter->OpenTopAsync(Tab::Search)));
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(SearchMethod) == 1; }));
        if (byDispose) {
            presenter.reset();
        } else {
            presenter->Clear();
        }
        // The answer is let go only after the top is gone, which is the moment under test. Idle
        // then waits until the bundle reports no more loading.
        server->rpcScript().Release(SearchMethod);
        Idle();
        EXPECT_TRUE(top->Closed());
        EXPECT_EQ(OpenTops(), 0u);
        EXPECT_EQ(scopes.held, 0);
    }
}

TEST_F(TradeTopFlowTest, BackAsksBeforeTheTopCloses) {
    auto closed = AppTesting::Record(presenter->ClosedObservable(), recorded);
    ASSERT_NE(OpenTop(Tab::Search), nullptr);
    layers->OnBack();
    Frames();
    // Back leaves exactly one question open and the top stays beneath it. Only the callback behind
    // OK closes the top.
    EXPECT_EQ(DialogLines(), Strings{"-|トレードを終了します|OK,キャンセル"});
    EXPECT_TRUE(presenter->IsOpen()) << "back alone never closes the top";

    PressDialog(1);
    EXPECT_TRUE(presenter->IsOpen()) << "キャンセル keeps the top";
    EXPECT_EQ(OpenTops(), 1u);

    layers->OnBack();
    Frames();
    PressDialog(0);
    // More frames than usual, as the dialog and then the top both have to finish closing.
    Frames(30);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(OpenTops(), 0u);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed->values.size(), 1u);
}

TEST_F(TradeTopFlowTest, TheEmptyBlockHidesWhileAListLoads) {
    struct Case {
        Tab tab;
        const char* method;
    };
    for (const Case& c : {Case{Tab::Search, SearchMethod}, Case{Tab::History, HistoryMethod}}) {
        SCOPED_TRACE(c.method);
        const auto shown = [&](TradeTopView& top) {
            return c.tab == Tab::Search ? top.SearchView()->IsNoItemShown() : top.HistoryView()->IsNoItemShown();
        };
        // Held before the top opens, so that the very first load is caught as well.
        Hold(c.method);
        auto opening = presenter->OpenTopAsync(c.tab);
        ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(c.method) == 1; }));
        TradeTopView* top = Finish(std::move(opening));
        ASSERT_NE(top, nullptr);
        // Gives the view time to show the block by mistake; checking at once could pass simply
        // because nothing had been drawn yet.
        Frames();
        EXPECT_FALSE(shown(*top)) << "nothing is said while the first page loads";
        server->rpcScript().Release(c.method);
        Settle([&] { return shown(*top); });
        EXPECT_TRUE(shown(*top)) << "an empty answer shows the block";

        // Now the block is visible from the empty answer, so this round tests hiding it and not
        // just leaving it hidden.
        Hold(c.method);
        top->SetTabType(c.tab, true);
        ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(c.method) == 1; }));
        Frames();
        EXPECT_FALSE(shown(*top)) << "a reload hides it again";
        server->rpcScript().Release(c.method);
        Settle([&] { return shown(*top); });
        // Clears the top, so the next case opens a fresh one directly on its own tab.
        presenter->Clear();
        Frames();
    }
}

TEST_F(TradeTopFlowTest, ListingStartsOnlyWithAWishAndARestrictedAccountSeesItsDays) {
    TradeTopView* top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    Tamsine::UI::TradeTopListingView* tab = top->ListingView();
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->startListingButton->interactable()) << "no wish, nothing to ask for";
    EXPECT_FALSE(Shown(tab->cannotListingRoot.Get()));
    // The button has to follow the wish model while the top stays open; no list is reloaded in
    // between.
    wish.AddWishInfo("want_a", true);
    Frames();
    EXPECT_TRUE(tab->startListingButton->interactable()) << "a wish added while the top is open";
    wish.Clear();
    Frames();
    EXPECT_FALSE(tab->startListingButton->interactable());
    // The restriction flag comes with the trade information, and an open top does not load that
    // again. Only a fresh top can see the change installed below.
    presenter->Clear();
    Frames();

    file.info.set_is_trade_restricted(true);
    Install();
    setting.days = 45;
    top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    tab = top->ListingView();
    EXPECT_TRUE(Shown(tab->cannotListingRoot.Get()));
    ASSERT_TRUE(tab->cannotListingDayText);
    // The number is the setting's 45 and not its default of 30, which shows that the text follows
    // the setting.
    EXPECT_EQ(tab->cannotListingDayText->text(), "アカウント作成から45日");
}

TEST_F(TradeTopFlowTest, TheListingLimitComesWithEveryListingUpdate) {
    file.info.set_listing_limit(2);
    file.listings.push_back(Listing(5, "dress", Self));
    Install();
    TradeTopView* top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->ListingView()->limitText);
    // With a limit of 2 and one item listed the text still says 2: it gives the limit itself, not
    // the places left.
    EXPECT_EQ(top->ListingView()->limitText->text(), "出品可能数：2");
}

TEST_F(TradeTopFlowTest, CancellingAnOwnListingAsksThenReturnsItsItemWithTheReward) {
    file.listings.push_back(Listing(5, "dress", Self));
    file.listings.push_back(Listing(6, "gift", Self));
    Install();
    // The only "dress" is out on listing 5, so the local count starts at 0 and the cancel has to
    // bring it back to 1.
    inventory.Upsert("dress", -1);
    TradeTopView* top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(Card(*top, 5), nullptr);

    Tap(Card(*top, 5)->cancelButton.Get());
    EXPECT_EQ(DialogLines(), Strings{"出品をキャンセルします|出品の復元はできません\n出品したアイテムとダイヤは返却されます|OK,キャンセル"});
    PressDialog(1);
    EXPECT_TRUE(CancelsAsked().empty()) << "キャンセル sends nothing";

    Tap(Card(*top, 5)->cancelButton.Get());
    PressDialog(0);
    // Both flags latch, since the layers may open and close again before the wait ends.
    bool rewardSeen = false;
    bool itemGetSeen = false;
    Settle([&] {
        rewardSeen = rewardSeen || !OpenOf<Tamsine::UI::RewardEarnAnimationLayer>(
                                        Tamsine::LayerType::Front, Tamsine::SubLayerType::RewardEarnAnimationLayer)
                                        .empty();
        itemGetSeen = itemGetSeen || !OpenOf<Tamsine::UI::ItemGetAnimationLayer>(Tamsine::LayerType::Middle,
                                                                                 Tamsine::SubLayerType::ItemGetAnimLayer)
                                          .empty();
        // Waits for the card to go as well, because the reward and the refreshed list need not
        // come in the same frame.
        return rewardSeen && Card(*top, 5) == nullptr;
    });
    // One entry in total proves two things: the declined question sent nothing, and the accepted
    // one was sent once.
    EXPECT_EQ(CancelsAsked(), std::vector<std::int64_t>{5}) << "the card's own trade id";
    EXPECT_TRUE(rewardSeen) << "the returned item and diamonds show";
    EXPECT_FALSE(itemGetSeen) << "a cancel plays no item-get animation";
    EXPECT_EQ(inventory.PossessCount("dress"), 1);
    EXPECT_NE(Card(*top, 6), nullptr);
}

TEST_F(TradeTopFlowTest, ARefusedCancelShowsItsMessageAndNoReward) {
    ASSERT_NE(OpenTop(Tab::Listing), nullptr);
    // No listing has id 99, so there is no card to tap and the dialog is opened directly. The
    // server then refuses the cancel.
    presenter->OpenCancelDialog(99, {});
    Frames();
    PressDialog(0);
    // One open dialog could still be the question itself, so the wait also requires that the
    // cancel has been sent.
    Settle([&] { return Dialogs().size() == 1 && CancelsAsked().size() == 1; });
    Frames(5);
    EXPECT_EQ(DialogLines(), Strings{"エラー|出品したトレードのキャンセルに失敗しました|OK"});
    EXPECT_TRUE((OpenOf<Tamsine::UI::RewardEarnAnimationLayer>(Tamsine::LayerType::Front,
                                                              Tamsine::SubLayerType::RewardEarnAnimationLayer)
                     .empty()));
}

TEST_F(TradeTopFlowTest, ListingCardsAskForTheirItemAndTheirNamedUser) {
    pb::TradeInfo named = Listing(7, "gift", Self);
    // A private listing names its partner in target_user, and that mid is what the tap must pass
    // on, not the lister's own.
    named.set_open_type(pb::TradeOpenType::PRIVATE);
    named.mutable_target_user()->set_mid("st");
    file.listings.push_back(named);
    Install();
    TradeTopView* top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    auto* card = Card(*top, 7);
    ASSERT_NE(card, nullptr);
    // Drops whatever opening the top may have asked, so the comparison sees the tap alone.
    asked.clear();
    Tap(card->targetContent->userInfoItemButton.Get());
    EXPECT_EQ(asked, Strings{"profile st"}) << "the mid goes on as it is";
}

TEST_F(TradeTopFlowTest, TheSearchFilterWorksOnACopyAndSearchesFromTheStart) {
    ASSERT_NE(OpenTop(Tab::Search), nullptr);
    const std::size_t searchesBefore = Calls(SearchMethod);
    // Goes through the same event entry that the interface uses, while the second attempt below
    // calls the opener directly.
    Finish(presenter->InvokeUiEventAsync(Tamsine::Trade::TradeUiEvent::OpenFilter));
    Frames();
    auto filters = OpenOf<Tamsine::UI::TradeFilterView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeFilterView);
    ASSERT_EQ(filters.size(), 1u);
    Tamsine::UI::TradeFilterView* filter = filters.front();
    EXPECT_EQ(Finish(presenter->OpenSearchFilterView()), nullptr) << "one filter at a time";

    asked.clear();
    Tap(filter->itemSelectToggleItem.button.Get());
    Tap(filter->addItemButton.Get());
    ASSERT_EQ(asked, Strings{"inventory wish=true exclude= title= button=OK worn=全て着用中のため出品できません"});
    // Answers the inventory request as the home scene would. The choice goes to the copy that the
    // filter view is editing.
    lastInventory.onSelect("want_a");
    // The selection may be a null pointer or an empty list, and both count as nothing applied.
    EXPECT_FALSE(bundle->TopSearchModel().AppliedFilter().SelectedItems().Value() &&
                 !bundle->TopSearchModel().AppliedFilter().SelectedItems().Value()->empty())
        << "the applied filter waits for the search";

    Tap(filter->searchButton.Get());
    Settle([&] { return Calls(SearchMethod) > searchesBefore && server->rpcScript().HeldCount() == 0; });
    Frames(30);
    EXPECT_GT(Calls(SearchMethod), searchesBefore);
    const auto& request =
        dynamic_cast<const pb::GetTradeListRequest&>(*server->rpcScript().CallsOf(SearchMethod).back().request);
    // The search sends the one chosen item, which shows that the edited copy was applied before
    // the request was built.
    EXPECT_EQ(request.item_id_list_size(), 1);
    EXPECT_TRUE((OpenOf<Tamsine::UI::TradeFilterView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeFilterView)
                     .empty()))
        << "the search closes the filter";

    // A choice arriving after the filter closed goes nowhere.
    lastInventory.onSelect("want_b");
    // Stays at the one item from before: with "want_b" taken in as well it would be 2.
    EXPECT_EQ(bundle->TopSearchModel().AppliedFilter().SelectedItems().Value()->size(), 1u);
}

// Runs the dialogs once more as drawn pictures, which shows that the texts are legible on screen
// and not merely set in the components.
class TradeTopDialogPictureTest : public TradeTopFlowTest {
protected:
    void SetUp() override {
        // Skips before the base SetUp, so no server is started on a machine that cannot read the
        // pictures. GoogleTest still calls TearDown after a skip.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        TradeTopFlowTest::SetUp();
        pictures.emplace();
    }
    void TearDown() override {
        // Resetting an empty optional does nothing, which covers the skipped case too.
        pictures.reset();
        TradeTopFlowTest::TearDown();
    }
    std::filesystem::path Shot(const std::string& name) {
        // Lets the transitions play out first, so the picture does not catch a dialog half faded
        // in.
        Frames(30);
        const auto file = ScreenText::NativeTextPictures::Shot("trade_presenter_" + name);
        EXPECT_FALSE(file.empty());
        return file;
    }
    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(TradeTopDialogPictureTest, TheTopsQuestionsShowTheirTextsOverTheScreen) {
    file.listings.push_back(Listing(5, "dress", Self));
    Install();
    TradeTopView* top = OpenTop(Tab::Listing);
    ASSERT_NE(top, nullptr);
    layers->OnBack();
    auto png = Shot("back");
    EXPECT_TRUE(ScreenText::Shows(png, {"トレードを終了します", "OK", "キャンセル"})) << ScreenText::Read(png);
    // キャンセル keeps the top open, and the next step needs it for the card.
    PressDialog(1);

    Tap(Card(*top, 5)->cancelButton.Get());
    png = Shot("cancel");
    EXPECT_TRUE(ScreenText::Shows(png, {"出品をキャンセルします", "出品の復元はできません",
                                        "出品したアイテムとダイヤは返却されます", "OK", "キャンセル"}))
        << ScreenText::Read(png);
    PressDialog(1);

    // Neither pop-up is awaited, so both are open in one picture. The later one lies on top, which
    // is why only its title, text and button are looked for.
    presenter->OpenShortPopup().Forget();
    presenter->OpenCancelErrorPopup(pb::CancelTradeResponse::NOT_FOUND_TRADE).Forget();
    png = Shot("errors");
    EXPECT_TRUE(ScreenText::Shows(png, {"エラー", "出品したトレードのキャンセルに失敗しました", "OK"}))
        << ScreenText::Read(png);
}

}  // namespace
}  // namespace TradePresenterTesting

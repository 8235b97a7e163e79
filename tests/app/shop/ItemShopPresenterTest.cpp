// The item shop presenter's list side against the local server: the tracking of openings and
// draws, the first-visit hint, the list following the model, the archive of ended shops with its
// order and pages, closing and reopening, wishes, the detail's failure dialog, and disposal with
// work still under way.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/shop/ShopPresenterFixture.h"

namespace ShopPresenterTesting {
namespace {

using Tamsine::UserItemDataGroup;
using Groups = std::optional<std::vector<UserItemDataGroup>>;

Groups GroupsOf(int count) {
    std::vector<UserItemDataGroup> groups;
    for (int i = 0; i < count; ++i) groups.emplace_back(std::vector<Tamsine::UserItemChange>{});
    return groups;
}

class ItemShopPresenterTest : public ShopPresenterFixture {};

TEST_F(ItemShopPresenterTest, TheListIsTrackedOnceForTheFirstOpeningAndEveryTime) {
    ASSERT_NE(OpenList(), nullptr);
    presenter->Clear();
    Settle();
    ASSERT_FALSE(presenter->IsOpenedList());
    ASSERT_NE(OpenList(), nullptr);
    EXPECT_EQ(EventKinds(), (std::vector<UserEvent>{UserEvent::ShopList1st, UserEvent::ShopList, UserEvent::ShopList}));
    for (const auto& event : events) EXPECT_EQ(event.second, "");

    // The count is stored: a presenter of a later visit sends the first-time event no more.
    presenter.reset();
    Settle();
    events.clear();
    presenter = Make();
    ASSERT_NE(OpenList(), nullptr);
    EXPECT_EQ(EventKinds(), (std::vector<UserEvent>{UserEvent::ShopList}));
}

TEST_F(ItemShopPresenterTest, DrawsOfOneAndOfTenResultsAreTrackedAndOthersNot) {
    struct Case {
        const char* name;
        Groups groups;
        std::vector<UserEvent> first;
        std::vector<UserEvent> again;
    };
    const Case cases[] = {
        {"no result", std::nullopt, {}, {}},
        {"three results", GroupsOf(3), {}, {}},
        {"no group", GroupsOf(0), {}, {}},
        {"eleven results", GroupsOf(11), {}, {}},
        {"ten results", GroupsOf(10), {UserEvent::ShopGacha101st, UserEvent::ShopGacha10}, {UserEvent::ShopGacha10}},
        {"one result", GroupsOf(1), {UserEvent::ShopGacha011st, UserEvent::ShopGacha01}, {UserEvent::ShopGacha01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        presenter->TrackShopEvent(c.groups);
        EXPECT_EQ(EventKinds(), c.first);
        events.clear();
        presenter->TrackShopEvent(c.groups);
        EXPECT_EQ(EventKinds(), c.again);
    }
}

TEST_F(ItemShopPresenterTest, TheFirstVisitHintShowsUntilTheFirstDrawForFiveSecondsOrUntilTheListCloses) {
    ASSERT_NE(OpenList(), nullptr);
    auto hints = Hints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(HintText(*hints[0]), "ショップではコーデに使用するアイテムを\nガチャで入手します");
    clock.AdvanceSeconds(4.5);
    EXPECT_EQ(Hints().size(), 1u) << "still within its five seconds";
    clock.AdvanceSeconds(1.0);
    Settle();
    EXPECT_TRUE(Hints().empty()) << "gone after five seconds";
    EXPECT_TRUE(presenter->IsOpenedList()) << "the list stays";

    // The next opening shows it again, and the list's closing takes it early.
    presenter->Clear();
    Settle();
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_EQ(Hints().size(), 1u);
    clock.AdvanceSeconds(1.0);
    presenter->Clear();
    Settle();
    EXPECT_TRUE(Hints().empty()) << "the list's closing closes it";

    // After a draw it no longer shows.
    tutorial->IncrementPostCreateCount();
    ASSERT_NE(OpenList(), nullptr);
    Settle();
    EXPECT_TRUE(Hints().empty());
}

TEST_F(ItemShopPresenterTest, TheListFollowsTheModelsShopsAndTheClosedShopsFlag) {
    Tamsine::UI::ShopListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Group(), nullptr);
    EXPECT_EQ(list->Group()->count(), 0) << "nothing loaded yet";
    EXPECT_FALSE(list->closedShopButtonRoot->activeSelf());

    Wait(model->LoadListAsync());
    Settle(3);
    EXPECT_EQ(list->Group()->count(), 3) << "S1, S2 and full";
    EXPECT_TRUE(list->closedShopButtonRoot->activeSelf()) << "ended shops exist";
}

TEST_F(ItemShopPresenterTest, TheArchiveLoadsNewestFirstOnceThenPagesAtTheLastRowAndSortsOnRequest) {
    Wait(model->LoadListAsync());
    Tamsine::UI::ShopListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    UiKitTest::Click(list->closedShopButton.Get());
    ASSERT_TRUE(Until([&] { return ClosedIds().size() == 5; })) << "the shown last rows page on to the end";
    Tamsine::UI::ClosedShopView* archive = presenter->ClosedShopListView();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(ClosedIds(), (std::vector<std::string>{"e5", "e4", "e3", "e2", "e1"}));
    const auto desc = pb::GetClosedShopListRequest::DESC;
    // One first page, then each page after the last row, none asked twice.
    EXPECT_EQ(ClosedPagesAsked(), (std::vector<std::pair<int, std::string>>{{desc, ""}, {desc, "e4"}, {desc, "e2"}}));
    EXPECT_FALSE(archive->IsFirstPageLoading());

    // A second press while it is open opens nothing and loads nothing.
    UiKitTest::Click(list->closedShopButton.Get());
    Settle();
    EXPECT_EQ(ClosedPagesAsked().size(), 3u);

    ASSERT_EQ(archive->sortTab->toggles.size(), 2u);
    UiKitTest::Click(archive->sortTab->toggles[1]->button.Get());
    ASSERT_TRUE(Until([&] { return ClosedIds().size() == 5 && ClosedIds().front() == "e1"; }));
    const auto pages = ClosedPagesAsked();
    ASSERT_GE(pages.size(), 4u);
    EXPECT_EQ(pages[3], (std::pair<int, std::string>{pb::GetClosedShopListRequest::ASC, ""}));

    // It goes with the list.
    presenter->Clear();
    Settle();
    EXPECT_EQ(presenter->ClosedShopListView(), nullptr);
    EXPECT_FALSE(presenter->IsOpenedList());
    EXPECT_TRUE(layers->GetAll<Tamsine::UI::ClosedShopView>(Tamsine::LayerType::Back,
                                                            Tamsine::SubLayerType::ClosedShopThumbListView)
                    .empty());
}

TEST_F(ItemShopPresenterTest, ClearClosesTheListOnceAndAReopeningStartsAfresh) {
    auto closed = AppTesting::Record(presenter->ClosedObservable(), subscriptions);
    EXPECT_FALSE(presenter->IsOpen());
    ASSERT_NE(OpenList(), nullptr);
    EXPECT_TRUE(presenter->IsOpenedList());
    EXPECT_TRUE(presenter->IsOpen());

    presenter->Clear();
    Settle();
    EXPECT_FALSE(presenter->IsOpenedList());
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed->values.size(), 1u);
    presenter->Clear();
    Settle();
    EXPECT_EQ(closed->values.size(), 1u) << "closing nothing tells nothing";

    Tamsine::UI::ShopListView* again = OpenList();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(presenter->IsOpenedList());
    EXPECT_EQ(layers->GetAll<Tamsine::UI::ShopListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::ShopThumbListView)
                  .size(),
              1u);
}

TEST_F(ItemShopPresenterTest, TheCurrencyDisplaysTicketButtonReachesTheScene) {
    auto ticketsAsked = AppTesting::Record(presenter->OpenTicketDetailObservable(), subscriptions);
    Tamsine::UI::ShopListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    Tamsine::UI::CurrencyItem* currency = list->CurrencyItem();
    ASSERT_NE(currency, nullptr);
    ASSERT_NE(currency->openTicketDetailButton, nullptr);
    EXPECT_TRUE(currency->primaryCoinRoot->activeSelf());
    EXPECT_TRUE(currency->ticketRoot->activeSelf());
    UiKitTest::Click(currency->openTicketDetailButton);
    Settle(3);
    EXPECT_EQ(ticketsAsked->values.size(), 1u);
}

TEST_F(ItemShopPresenterTest, WishesGoToTheItemsToggleAndAnItemWithoutOneIsNotWished) {
    EXPECT_FALSE(presenter->IsWishItem("A"));
    presenter->OnWish("A", true);
    EXPECT_EQ(wishes.GetWishInfoModel("A"), nullptr) << "no toggle is made";
    EXPECT_FALSE(presenter->IsWishItem("A"));

    wishes.AddWishInfo("B", true);
    EXPECT_TRUE(presenter->IsWishItem("B"));
    presenter->OnWish("B", false);
    ASSERT_TRUE(Until([&] { return Calls(UnwishMethod) == 1; })) << "the toggle asks the server";
    EXPECT_TRUE(Until([&] { return !presenter->IsWishItem("B"); }));
}

TEST_F(ItemShopPresenterTest, AShopThatCannotBeShownAsksForADialogWhoseDismissalReloadsTheList) {
    struct Case {
        const char* name;
        const char* shopId;
    };
    const Case cases[] = {{"not found", "nowhere"}, {"withdrawn", "gone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t lists = Calls(ListMethod);
        Wait(presenter->OpenDetailAsync(c.shopId));
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
        Tamsine::UI::DialogLayer* dialog = Dialogs().back();
        EXPECT_EQ(dialog->message->text(), "ショップ情報の取得に失敗しました");
        const auto buttons = DialogButtons(*dialog);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_FALSE(presenter->IsOpenedDetail());
        EXPECT_EQ(Calls(ListMethod), lists) << "nothing reloads before the answer";
        clock.AdvanceSeconds(0.3);
        UiKitTest::Click(buttons[0]);
        ASSERT_TRUE(Until([&] { return Calls(ListMethod) == lists + 1; }));
        Settle();
        EXPECT_TRUE(Dialogs().empty());
    }
}

TEST_F(ItemShopPresenterTest, DisposingWithTheArchiveLoadingStopsItsLoadsAndEndsEveryStream) {
    auto closed = AppTesting::Record(presenter->ClosedObservable(), subscriptions);
    auto items = AppTesting::Record(presenter->OpenItemDetailObservable(), subscriptions);
    auto comments = AppTesting::Record(presenter->OpenCommentObservable(), subscriptions);
    auto ticketsAsked = AppTesting::Record(presenter->OpenTicketDetailObservable(), subscriptions);
    auto spins = AppTesting::Record(presenter->OpenSpinConfirmObservable(), subscriptions);
    auto details = AppTesting::Record(presenter->OpenShopDetailViewObservable(), subscriptions);
    ASSERT_NE(OpenList(), nullptr);
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(ClosedMethod, held);
    auto opening = presenter->OpenClosedShopListAsync();
    ASSERT_TRUE(Until([&] { return server->rpcScript().HeldCount(ClosedMethod) == 1; }));
    ASSERT_EQ(Hints().size(), 1u);

    // The first page is on its way when the presenter goes.
    presenter->Dispose();
    EXPECT_EQ(closed->values.size(), 1u);
    for (bool ended : {closed->completed, items->completed, comments->completed, ticketsAsked->completed,
                       spins->completed, details->completed})
        EXPECT_TRUE(ended);
    server->rpcScript().Release(ClosedMethod);
    clock.AdvanceSeconds(6);
    Settle(60);
    EXPECT_TRUE(ClosedIds().empty()) << "a page of a disposed presenter's archive is dropped";
    EXPECT_TRUE(Hints().empty());
    EXPECT_TRUE(layers->GetAll<Tamsine::UI::ShopListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::ShopThumbListView)
                    .empty());

    auto late = presenter->OpenListAsync();
    Settle(5);
    EXPECT_FALSE(presenter->IsOpen()) << "a disposed presenter opens nothing";
    presenter.reset();
    EXPECT_EQ(closed->values.size(), 1u);
}

TEST_F(ItemShopPresenterTest, APresenterDestroyedByItsClosingCallbackWhileDisposingTouchesNothingAfter) {
    ASSERT_NE(OpenList(), nullptr);
    int calls = 0;
    presenter->ClosedObservable()
        .Subscribe([&](const Engine::Rx::Unit&) {
            ++calls;
            presenter.reset();
        })
        .AddTo(subscriptions);
    presenter->Dispose();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(presenter, nullptr);
    Settle();
}

}  // namespace
}  // namespace ShopPresenterTesting

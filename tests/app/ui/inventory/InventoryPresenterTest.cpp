// The inventory presenter and its screen over the local server: the filter hint once on the first
// inventory only, the wish list's sub-title and empty labels, a failed load that shows no earlier
// rows, the type buttons and the category bar, wish marks against live toggles, the fixed giftable
// condition, the two filters, and the open state's closing, clearing and disposal.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include <memory>
#include <string>
#include <vector>

#include "app/filter/FilterModel.h"
#include "app/filter/FilterPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CategoryListLayout.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/ui/inventory/InventoryScreenFixture.h"

namespace InventoryScreenTesting {
namespace {

using Tamsine::Filter::FilterModel;

// Takes the first text that is not empty among the hint's pop objects. A hint with no such text
// gives an empty string, which then fails the comparison with the expected wording.
std::string HintText(Tamsine::UI::Tutorial::TutorialOverlayPopup& hint) {
    for (auto* pop : hint.gameObject()->GetComponentsInChildren<Tamsine::UI::Tutorial::TutorialPopObject>())
        if (pop->Text() && !pop->Text()->text().empty()) return pop->Text()->text();
    return {};
}

// Reports what the user can see: a sub-title that is missing, or hidden by itself or by a parent,
// reads as empty whatever text it still holds.
std::string SubTitleOf(InventoryList& screen) {
    Tamsine::UI::ExTmpText* text = screen.header->subText.Get();
    return text && text->gameObject()->activeInHierarchy() ? text->text() : std::string();
}

class InventoryPresenterTest : public InventoryScreenFixture {};

TEST_F(InventoryPresenterTest, TheFilterHintShowsForTenSecondsOnTheFirstInventoryOnly) {
    // A wish list never shows it, and leaves it to the first inventory.
    ASSERT_NE(OpenWishList(Owner), nullptr);
    Settle(5);
    EXPECT_TRUE(Hints().empty());
    // The flag must still be unset here, or the inventory opened next would have no hint to show.
    EXPECT_FALSE(tutorial->IsOpenInventoryView());
    presenter->Close();
    Settle(10);

    ASSERT_NE(OpenInventory(), nullptr);
    Settle(5);
    auto hints = Hints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(HintText(*hints[0]), Presenter::FilterHintText);
    // The flag is already set while the hint is still up, so it marks the showing and not the end
    // of the ten seconds.
    EXPECT_TRUE(tutorial->IsOpenInventoryView());
    // The two advances sit on either side of the limit, at 9.5 and 10.5 seconds. The half second
    // to spare leaves room for the frames settled in between.
    clock.AdvanceSeconds(9.5);
    Settle(2);
    EXPECT_EQ(Hints().size(), 1u) << "closed before its ten seconds";
    clock.AdvanceSeconds(1);
    Settle(10);
    EXPECT_TRUE(Hints().empty());

    presenter->Close();
    Settle(10);
    // The flag outlives the closed screen, so this second opening must stay without a hint.
    ASSERT_NE(OpenInventory(), nullptr);
    Settle(5);
    EXPECT_TRUE(Hints().empty()) << "shown a second time";
}

// Here the screen closes long before the ten seconds are over, so the hint has to go with its
// screen and not by its own timer.
TEST_F(InventoryPresenterTest, TheHintClosesWithTheScreen) {
    ASSERT_NE(OpenInventory(), nullptr);
    Settle(5);
    ASSERT_EQ(Hints().size(), 1u);
    presenter->Close();
    Settle(10);
    EXPECT_TRUE(Hints().empty());
    EXPECT_EQ(closes, Strings{"inventory"});
}

TEST_F(InventoryPresenterTest, AWishListShowsItsCountOverTheCapAndItsEmptyLabel) {
    struct Case {
        std::string mid;
        Strings excludeIds;
        std::string subTitle;
        Strings rows;
    };
    // The sub-title counts the rows left after the exclusions. Excluding D2 and D9 takes one from
    // the owner's seven, as D9 is not among them: 7 - 1 = 6, shown as "6/100".
    const std::vector<Case> cases{
        {Owner, {}, "7/100", {"D1", "D2", "D3", "D4", "D5", "D6", "D7"}},
        {Owner, {"D2", "D9"}, "6/100", {"D1", "D3", "D4", "D5", "D6", "D7"}},
        {"mid-empty", {}, "0/100", {}},
    };
    // Each round opens its list over the one before without closing it, so rows or an empty label
    // left from the earlier round would show up here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mid + " less " + std::to_string(c.excludeIds.size()));
        InventoryList* screen = OpenWishList(c.mid, false, c.excludeIds);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->header->mainText->text(), Presenter::WishListTitle);
        EXPECT_EQ(SubTitleOf(*screen), c.subTitle);
        EXPECT_EQ(ShownIds(), c.rows);
        EXPECT_EQ(screen->IsEmptyShown(), c.rows.empty());
        if (c.rows.empty()) {
            EXPECT_EQ(screen->EmptyShownText(), InventoryList::EmptyWishListText);
        }
        // The wish list has no sort and filter bar.
        EXPECT_FALSE(screen->filterRect->gameObject()->activeSelf());
    }
}

TEST_F(InventoryPresenterTest, AFailedWishListOpensEmptyWithItsMessageNotTheRowsBefore) {
    ASSERT_NE(OpenWishList(Owner), nullptr);
    // Seven rows must be there first; otherwise the empty grid after the failure would not prove
    // that the earlier rows were dropped.
    ASSERT_EQ(model->GetCount(), 7);
    // Has to come before the opening, because it is the load started by that opening that should
    // fail.
    FailNextLoad();
    InventoryList* screen = OpenWishList(Owner);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(model->GetCount(), 0);
    // A failed load has no cap to show either, which sets it apart from a list that loaded empty
    // and reads "0/100".
    EXPECT_EQ(SubTitleOf(*screen), "0/0");
    EXPECT_TRUE(screen->IsEmptyShown());
    EXPECT_EQ(screen->EmptyShownText(), Presenter::WishListFailedText);
    EXPECT_TRUE(GridIds(*screen).empty());

    // The next load that answers shows its rows and the label's own text again.
    screen = OpenWishList("mid-empty");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->EmptyShownText(), InventoryList::EmptyWishListText);
}

TEST_F(InventoryPresenterTest, AnEmptyCategoryOfTheInventoryShowsNotFound) {
    InventoryList* screen = OpenInventory();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsEmptyShown());
    // The fixture's inventory has no hair items, so this category filters out all the rows though
    // the inventory itself is not empty.
    presenter->ChangeCategory(pb::HAIR);
    EXPECT_TRUE(screen->IsEmptyShown());
    EXPECT_EQ(screen->EmptyShownText(), InventoryList::NotFoundText);
    // No category means no restriction: the rows come back and the label has to go away again.
    presenter->ChangeCategory(pb::ITEM_CATEGORY_NONE);
    EXPECT_FALSE(screen->IsEmptyShown());
    // The acquired area belongs to wish lists.
    EXPECT_FALSE(screen->IsAcquiredShown());
}

TEST_F(InventoryPresenterTest, TheTypeButtonsChooseTheCategoryAndTheBar) {
    InventoryList* screen = OpenInventory();
    ASSERT_NE(screen, nullptr);
    Settle(2);
    // Measured while the category bar is hidden. It is the reference for both later heights: less
    // the bar's height with the bar shown, and the full value once "all" is chosen again.
    const float allHeight = screen->GridHeight();
    EXPECT_TRUE(screen->IsAll());
    EXPECT_FALSE(screen->categoryListLayout->gameObject()->activeSelf());
    EXPECT_EQ(screen->MarkedButton(), screen->allButton.Get());

    UiKitTest::Click(screen->avatarButton.Get());
    Settle(20);
    EXPECT_FALSE(screen->IsAll());
    EXPECT_TRUE(screen->categoryListLayout->gameObject()->activeSelf());
    // The avatar button picks a concrete category, dress, and the frame in the bar and the model
    // must agree on it.
    EXPECT_EQ(screen->categoryListLayout->FramedCategory(), pb::DRESS);
    EXPECT_EQ(model->CurrentCategory(), pb::DRESS);
    EXPECT_EQ(ShownIds(), (Strings{"D1", "D2"}));
    EXPECT_EQ(screen->MarkedButton(), screen->avatarButton.Get());
    EXPECT_EQ(screen->avatarButton->targetGraphic()->color(), screen->white.Color());
    EXPECT_EQ(screen->allButton->targetGraphic()->color(), screen->grey.Color());
    EXPECT_FLOAT_EQ(screen->GridHeight(), allHeight - screen->categoryListLayout->Height());
    // The bar has no theme tab and neither skin nor face line.
    const auto tabs = screen->categoryListLayout->TabCategories();
    EXPECT_EQ(tabs.front(), pb::DRESS);
    // Each of these is counted over the whole bar, so a tab that merely moved to another place
    // would still be found.
    for (pb::ItemCategory left : {pb::THEME_AVATAR, pb::THEME_SCENE, pb::SKIN, pb::FACELINE})
        EXPECT_EQ(std::count(tabs.begin(), tabs.end(), left), 0) << pb::ItemCategory_Name(left);

    UiKitTest::Click(screen->roomButton.Get());
    Settle(20);
    EXPECT_EQ(model->CurrentCategory(), pb::SPACE);
    // The room button likewise starts on a single category, space, whose one row is S1.
    EXPECT_EQ(ShownIds(), Strings{"S1"});
    EXPECT_EQ(screen->MarkedButton(), screen->roomButton.Get());

    UiKitTest::Click(screen->allButton.Get());
    Settle(20);
    EXPECT_TRUE(screen->IsAll());
    EXPECT_FALSE(screen->categoryListLayout->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(screen->GridHeight(), allHeight);
    // Without a category, T1 and tee appear too, which neither the dress rows nor the space rows
    // contained.
    EXPECT_EQ(ShownIds(), (Strings{"D1", "D2", "S1", "T1", "tee"}));
}

TEST_F(InventoryPresenterTest, WishMarksAreInertInTheInventoryAndTogglesLiveInAWishList) {
    // The wish is recorded before the inventory opens, so the D1 cell has a mark to show from its
    // first binding.
    wishes.AddWishInfo("D1", true);
    InventoryList* screen = OpenInventory();
    ASSERT_NE(screen, nullptr);
    Settle(5);
    // The loop sees just the cells currently visible. Without this flag the test would pass
    // unnoticed if D1 were not among them.
    bool sawMark = false;
    for (auto* cell : screen->inventoryListLayout->VisibleCells()) {
        EXPECT_FALSE(cell->wishToggle->gameObject()->activeSelf()) << cell->BoundItemId();
        if (cell->BoundItemId() == "D1") {
            EXPECT_TRUE(cell->wishIcon->activeSelf());
            sawMark = true;
        }
    }
    EXPECT_TRUE(sawMark);
    presenter->Close();
    Settle(10);

    screen = OpenWishList(Owner);
    ASSERT_NE(screen, nullptr);
    Settle(5);
    // Cells are matched by the item they are bound to, not by their position in the grid.
    Tamsine::UI::CoordListItem* d4 = nullptr;
    for (auto* cell : screen->inventoryListLayout->VisibleCells())
        if (cell->BoundItemId() == "D4") d4 = cell;
    ASSERT_NE(d4, nullptr);
    ASSERT_TRUE(d4->wishToggle->gameObject()->activeSelf());
    EXPECT_TRUE(d4->wishToggle->isOn());
    // Switching the toggle stands in for the user's tap; the frames after it let the change reach
    // the shared wish info.
    d4->wishToggle->SetIsOn(false);
    Settle(10);
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> flag;
    // D4 must still be known after the wish is taken back: the lookup succeeds and its value is
    // false, rather than the entry being gone.
    ASSERT_TRUE(wishes.TryGetWishInfo("D4", flag) && flag);
    EXPECT_FALSE(flag->Value());
}

TEST_F(InventoryPresenterTest, TheAcquiredAreaShowsTheWishedItemsTheOwnerHasWithoutCounts) {
    // With the acquired area asked for, D3 moves out of the rows into that area, which leaves six
    // of the seven wished items in the grid.
    InventoryList* screen = OpenWishList(Owner, true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ShownIds(), (Strings{"D1", "D2", "D4", "D5", "D6", "D7"}));
    ASSERT_TRUE(screen->IsAcquiredShown());
    const auto tiles = screen->AcquiredItems();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->ItemId(), "D3");
    // The user does not own D3: no count; its wish toggle is off and live.
    EXPECT_FALSE(tiles[0]->count->gameObject()->activeSelf());
    EXPECT_FALSE(tiles[0]->wishToggle->isOn());
    // The grid's top padding keeps its rows clear of the area above them. The comparison allows
    // less than one unit of difference.
    EXPECT_GT(screen->gridLayout->padding.top, screen->acquiredRect->rect().height() - 1);
    // Tapping it chooses it like a row.
    UiKitTest::Click(tiles[0]->btnMain.Get());
    EXPECT_EQ(selected, Strings{"D3"});
}

TEST_F(InventoryPresenterTest, AGiftableOpeningFixesTheGiftableConditionUntilTheNextOpening) {
    ASSERT_NE(OpenInventory(true), nullptr);
    FilterModel* filter = presenter->CurrentFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->CanPresentFilter());
    EXPECT_TRUE(filter->FixCanPresentFilterIsOn());
    // Clearing resets the conditions the user may change; the giftable one was fixed by the
    // opening and has to survive it.
    presenter->ClearCondition();
    EXPECT_TRUE(filter->CanPresentFilter()) << "the clear button switched the fixed condition off";

    presenter->Close();
    Settle(10);
    // An opening without the giftable argument must lift both the condition and its fixing, though
    // the earlier one was never cleared by hand.
    ASSERT_NE(OpenInventory(false), nullptr);
    EXPECT_FALSE(presenter->CurrentFilter()->CanPresentFilter());
    EXPECT_FALSE(presenter->CurrentFilter()->FixCanPresentFilterIsOn());
}

TEST_F(InventoryPresenterTest, TheTemporaryFilterStartsClearEachTimeAndTheMainOneKeepsItsConditions) {
    ASSERT_NE(OpenInventory(), nullptr);
    presenter->CurrentFilter()->SetSearchText("D");
    presenter->ApplyFilter();
    // Compares addresses, not contents, so it tells which of the two filter presenters is in use
    // even when both hold the same conditions.
    EXPECT_EQ(presenter->CurrentFilter(), &presenter->MainFilterPresenter()->Model());
    presenter->Close();
    Settle(10);

    ASSERT_NE(OpenInventory(false, true), nullptr);
    EXPECT_EQ(presenter->CurrentFilter(), &presenter->TempFilterPresenter()->Model());
    EXPECT_EQ(presenter->CurrentFilter()->SearchText(), "");
    // Set but not applied before closing; the next temporary opening must start with empty text
    // all the same.
    presenter->CurrentFilter()->SetSearchText("T");
    presenter->Close();
    Settle(10);
    ASSERT_NE(OpenInventory(false, true), nullptr);
    EXPECT_EQ(presenter->CurrentFilter()->SearchText(), "") << "the temporary filter kept its text";
    presenter->Close();
    Settle(10);

    ASSERT_NE(OpenInventory(), nullptr);
    // The "D" from the first opening has outlasted two temporary ones, so typing "T" there did not
    // reach the main filter.
    EXPECT_EQ(presenter->CurrentFilter()->SearchText(), "D");
}

TEST_F(InventoryPresenterTest, TheTitleDefaultsWhenEmpty) {
    // The second title opens over the first inventory, so it also has to replace the default text
    // already in the header.
    for (const auto& [given, shown] : std::vector<std::pair<std::string, std::string>>{
             {"", "インベントリー"}, {"ほしいもの", "ほしいもの"}}) {
        InventoryList* screen = OpenInventory(false, false, false, given);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(presenter->Opened().title, shown);
        EXPECT_EQ(screen->header->mainText->text(), shown);
    }
}

TEST_F(InventoryPresenterTest, ClosingRunsTheCloseActionClearingDoesNot) {
    Engine::CompositeDisposable subscriptions;
    // Records the closings published by the stream, which are counted apart from the close actions
    // collected in closes.
    auto closed = AppTesting::Record(presenter->ClosedObservable(), subscriptions);
    InventoryList* screen = OpenInventory();
    ASSERT_NE(screen, nullptr);
    // The user's back button.
    UiKitTest::Click(screen->header->backButton.Get());
    Settle(10);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->InventoryListView(), nullptr);
    EXPECT_EQ(closes, Strings{"inventory"});

    // Opening the wish list ends the inventory as the user would.
    ASSERT_NE(OpenInventory(), nullptr);
    ASSERT_NE(OpenWishList(Owner), nullptr);
    // The second entry comes from the replaced inventory, and it is there as soon as the wish list
    // has opened.
    EXPECT_EQ(closes, (Strings{"inventory", "inventory"}));
    EXPECT_TRUE(presenter->Select("D1"));
    presenter->Clear();
    Settle(10);
    EXPECT_FALSE(presenter->IsOpen());
    // Select reports whether there was an open list to take the choice: true before Clear, false
    // after it, and D2 never reaches the selected ids.
    EXPECT_FALSE(presenter->Select("D2"));
    // The view may be gone already or still be in its layer marked as closed; either counts as
    // ended.
    EXPECT_TRUE(layers->GetAll<InventoryList>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::InventoryList).empty() ||
                layers->GetAll<InventoryList>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::InventoryList)[0]->Closed());
    EXPECT_EQ(closes, (Strings{"inventory", "inventory"}));
    EXPECT_EQ(selected, Strings{"D1"});
    // Three closings: the back button, the inventory replaced by the wish list, and Clear. The
    // stream reports Clear too, although no close action ran for it.
    EXPECT_EQ(closed->values.size(), 3u);
    subscriptions.Dispose();
}

TEST_F(InventoryPresenterTest, DisposeWhileTheWishListLoadsOpensNothing) {
    // The answer is held back before the request goes out, so the presenter can be destroyed while
    // its load is surely still pending.
    HoldNextLoad();
    auto opening = presenter->OpenWishListAsync(Owner, {}, false, {}, [this] { closes.push_back("wish"); });
    Settle(10);
    EXPECT_FALSE(opening.IsCompleted());
    // The presenter counts as open from the request on, before there is any view.
    EXPECT_TRUE(presenter->IsOpen());
    presenter.reset();
    // The answer now arrives after the presenter is gone; it must neither open a screen nor run
    // the close action.
    server->rpcScript().Release(WishListMethod);
    Settle(30);
    EXPECT_TRUE(layers->GetAll<InventoryList>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::InventoryList).empty());
    EXPECT_TRUE(closes.empty());
}

TEST_F(InventoryPresenterTest, AWishListAskedForAgainWhileTheFirstLoadsShowsOnlyTheLaterOne) {
    // Both requests are out before either answers.
    auto first = presenter->OpenWishListAsync(Owner, {}, false, {}, [this] { closes.push_back("first"); });
    InventoryList* screen = OpenWishList("mid-empty");
    ASSERT_NE(screen, nullptr);
    // The first list never got a view, yet being replaced ends it like an open one, so its close
    // action runs.
    EXPECT_EQ(closes, Strings{"first"});
    // Waiting for the overtaken opening gives its late answer the chance to do harm before the
    // rows are checked. It must complete with no view instead of staying pending.
    ASSERT_TRUE(Until([&] { return first.IsCompleted(); }));
    Settle(5);
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_TRUE(ShownIds().empty()) << "the overtaken load's rows came back";
    EXPECT_EQ(SubTitleOf(*screen), "0/100");
    EXPECT_EQ(presenter->Opened().mid, "mid-empty");
}

TEST_F(InventoryPresenterTest, ACloseActionMayEndThePresenter) {
    ASSERT_NE(OpenInventory(), nullptr);
    // Replaces the inventory just opened by one whose close action destroys the presenter.
    presenter->OpenInventory({}, false, false, "", "", [this] { presenter.reset(); }, false);
    Settle(10);
    // Opening the wish list ends the inventory, whose close action destroys the presenter (ASan
    // watches for any use afterwards).
    auto opening = presenter->OpenWishListAsync(Owner, {}, false, {}, {});
    // Checked before any further frame: the close action runs inside the call itself, so the
    // presenter is already gone when the call returns.
    EXPECT_EQ(presenter, nullptr);
    Settle(20);
}

TEST_F(InventoryPresenterTest, ASelectActionMayCloseTheList) {
    presenter->OpenInventory(
        [this](const std::string& id) {
            // The id is noted before the list closes, and the action captures the test rather than
            // the list, so nothing it uses ends with Close.
            selected.push_back(id);
            presenter->Close();
        },
        false, false, "", "", [this] { closes.push_back("closed"); }, false);
    ASSERT_TRUE(Until([this] { return presenter->InventoryListView() != nullptr; }, 60));
    // The choice still counts as taken although its own action closed the list before Select
    // returned.
    EXPECT_TRUE(presenter->Select("D1"));
    Settle(10);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(selected, Strings{"D1"});
    EXPECT_EQ(closes, Strings{"closed"});
}

TEST_F(InventoryPresenterTest, DisposeClosesTheOpenListAndEndsTheStreamWithoutTheCloseAction) {
    Engine::CompositeDisposable subscriptions;
    auto closed = AppTesting::Record(presenter->ClosedObservable(), subscriptions);
    ASSERT_NE(OpenInventory(), nullptr);
    presenter.reset();
    Settle(10);
    // The stream publishes this last closing before it completes, so a listener learns of the
    // closed list even though the close action stays silent.
    EXPECT_EQ(closed->values.size(), 1u);
    EXPECT_TRUE(closed->completed);
    EXPECT_TRUE(closes.empty());
    // The loop accepts an empty layer as well: what matters is that no view left there is still
    // open.
    for (auto* screen : layers->GetAll<InventoryList>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::InventoryList))
        EXPECT_TRUE(screen->Closed());
    subscriptions.Dispose();
}

TEST_F(InventoryPresenterTest, ThePresenterMayBeDestroyedByItsClosingStreamWhileItDisposes) {
    ASSERT_NE(OpenInventory(), nullptr);
    int calls = 0;
    Engine::CompositeDisposable subscriptions;
    // The listener destroys the presenter from within the presenter's own Dispose, so nothing
    // after the publishing may rely on the object still being alive.
    presenter->ClosedObservable()
        .Subscribe([&](const Engine::Rx::Unit&) {
            ++calls;
            presenter.reset();
        })
        .AddTo(subscriptions);
    presenter->Dispose();
    // Destroying the presenter inside Dispose must not publish the closing a second time, which
    // would raise the count to 2.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(presenter, nullptr);
    Settle(10);
}

}  // namespace
}  // namespace InventoryScreenTesting

/*
 * Checks how the shop list binds entries to cells, reacts to taps and times the rental-tutorial
 * pop. Tests set `entries`, open the list and then step the clock, because rebuilt cells and fades
 * are looked at after frames have run. Some tests let the list rebuild through UpdateCount, while
 * others call Release and UpdateData on a cell to imitate reuse by the pool. The pop tests measure
 * time from the view's OpenTime, the moment the pop's six seconds are counted from.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "tests/app/ui/shop/ShopListFixture.h"

namespace ShopListTesting {
namespace {

class ShopListViewTest : public ShopListFixture {
protected:
    // The cell is looked up at the moment of the tap, so a rebuilt cell is the one clicked. A
    // failed assertion here leaves only this helper, and the calling test goes on.
    void Tap(ShopListView* view, int index) {
        ShopListItem* cell = CellAt(view, index);
        ASSERT_NE(cell, nullptr);
        UiKitTest::Click(cell->button.Get());
    }
};

TEST_F(ShopListViewTest, AShopNotStartedKeepsItsSlotHiddenUntilTheListRebuildsAfterTheStart) {
    // B starts one minute after T0, so it is still in the future when the list opens.
    entries = {EntryOf({.id = "A"}), EntryOf({.id = "B", .start = T0 + 60000}), EntryOf({.id = "C"})};
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    ShopListItem* a = CellAt(view, 0);
    ShopListItem* b = CellAt(view, 1);
    ShopListItem* c = CellAt(view, 2);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(c->CurrentShopId(), "C");
    // C stays in the third slot: the hidden shop's place is kept.
    const float slot = view->Group()->GetLocalPosition(1).y() - view->Group()->GetLocalPosition(0).y();
    // Both distances are signed, so the check holds whichever way y grows. With a pitch of p per
    // slot, C must be at 2p; closing the gap left by B would put it at p.
    EXPECT_FLOAT_EQ(view->Group()->GetLocalPosition(2).y() - view->Group()->GetLocalPosition(0).y(), 2 * slot);

    // 61 seconds takes the clock past B's start at 60 seconds.
    clock.AdvanceSeconds(61);
    EXPECT_FALSE(CellAt(view, 1)->gameObject()->activeSelf()) << "shown only once the list binds it again";
    // The count has not changed, yet the call still binds the cells again, and that is when the
    // start time is judged anew.
    view->UpdateCount(3);
    clock.Advance();
    ShopListItem* later = CellAt(view, 1);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->gameObject()->activeSelf());
    EXPECT_EQ(later->CurrentShopId(), "B");
}

TEST_F(ShopListViewTest, StartTimesAtTheInt64EndsAreJudgedWithoutArithmetic) {
    // Subtracting INT64_MIN from the current time would overflow, since the result lies above the
    // int64 range. Comparing the two values directly gives the right answer at both ends.
    entries = {EntryOf({.id = "Past", .start = INT64_MIN}), EntryOf({.id = "Never", .start = INT64_MAX}),
               EntryOf({.id = "Now", .start = T0})};
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CellAt(view, 0)->gameObject()->activeSelf());
    EXPECT_FALSE(CellAt(view, 1)->gameObject()->activeSelf());
    EXPECT_TRUE(CellAt(view, 2)->gameObject()->activeSelf());
}

TEST_F(ShopListViewTest, AListClosedFromItsOwnSelectCallbackEndsQuietly) {
    entries = {EntryOf({.id = "A"}), EntryOf({.id = "R"}, true)};
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    ShopListItem* cell = CellAt(view, 0);
    ASSERT_NE(cell, nullptr);
    // This subscriber comes on top of the one OpenList added, so `selected` still receives the id.
    // The removal is started from inside the click and is not awaited; the frames stepped below
    // carry it on.
    view->SelectObservable()
        .Subscribe([this](const std::string&) {
            // The presenter leaves the list for the detail at once.
            auto closing = layers->RemoveAsync(true, Tamsine::LayerType::Back, {Tamsine::SubLayerType::ShopThumbListView});
        })
        .AddTo(subscriptions);
    UiKitTest::Click(cell->button.Get());
    // Seven seconds goes beyond the point where R's pop would have waited six seconds and faded,
    // so a callback left behind would have fired by now.
    clock.AdvanceSeconds(7);
    EXPECT_EQ(selected, std::vector<std::string>{"A"});
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

TEST_F(ShopListViewTest, TheCellShowsTheEntrysMarksAndFollowsItsWishFlag) {
    entries = {EntryOf({.id = "A", .isNew = true, .twin = true, .completed = true, .reprint = true, .wish = true}),
               EntryOf({.id = "B"})};
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    ShopListItem* a = CellAt(view, 0);
    ShopListItem* b = CellAt(view, 1);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(Shown(a->badge) && Shown(a->gachaW) && Shown(a->completed) && Shown(a->reproductionIcon));
    EXPECT_TRUE(Shown(a->wishBadge));
    EXPECT_FALSE(Shown(b->badge) || Shown(b->gachaW) || Shown(b->completed) || Shown(b->reproductionIcon));
    EXPECT_FALSE(Shown(b->wishBadge));
    // The cells follow the entry's flag directly: no frame and no UpdateCount is needed between
    // the change and the checks.
    entries[0]->hasWishItem.SetValue(false);
    entries[1]->hasWishItem.SetValue(true);
    EXPECT_FALSE(Shown(a->wishBadge));
    EXPECT_TRUE(Shown(b->wishBadge));

    // Bound to B, cell a no longer follows A's flag.
    a->Release();
    // UpdateData takes the index of an entry, not of a slot, so the cell in slot 0 now shows B,
    // whose flag was set to true above.
    ASSERT_TRUE(a->UpdateData(1));
    entries[0]->hasWishItem.SetValue(false);
    EXPECT_TRUE(Shown(a->wishBadge));
}

TEST_F(ShopListViewTest, ShopNamesAreShownAsWrittenWithoutTheirTags) {
    entries = {EntryOf({.id = "A", .name = "<color=red><b>新作</b></color>"})};
    ShopListView* view = OpenList();
    ShopListItem* cell = CellAt(view, 0);
    ASSERT_NE(cell, nullptr);
    // The string and the rich text flag are checked together, because the flag decides whether the
    // tags are drawn as characters or applied as styling.
    EXPECT_EQ(cell->shopNameText->text(), "<color=red><b>新作</b></color>");
    EXPECT_FALSE(cell->shopNameText->supportRichText());
}

TEST_F(ShopListViewTest, TheBadgesSortIntoTheFixedBadgeTheRentalMarkAndTheCommonRow) {
    entries = {EntryOf({.id = "A",
                        .badges = {BadgeOf(pb::SPIN_BONUS_UP, 15), BadgeOf(pb::ENABLE_RENTAL), BadgeOf(pb::DISCOUNT, 20, 10)}}),
               EntryOf({.id = "B", .badges = {BadgeOf(pb::DISCOUNT, 100, 10), BadgeOf(pb::LAST_DAY)}})};
    ShopListView* view = OpenList();
    ShopListItem* a = CellAt(view, 0);
    ShopListItem* b = CellAt(view, 1);
    ASSERT_TRUE(a && b);
    // A's three badges go to three places: SPIN_BONUS_UP to the fixed badge, ENABLE_RENTAL to the
    // rental mark and DISCOUNT to the common row. The bonus rate is in tenths, so 15 becomes x1.5.
    EXPECT_TRUE(Shown(a->rateBonusBadgeItem));
    EXPECT_EQ(a->rateBonusBadgeItem->rateBonusText->text(), "BONUS x1.5");
    EXPECT_TRUE(Shown(a->rentalBadge));
    EXPECT_EQ(BadgeTexts(a), std::vector<std::string>{"割引あり"});

    EXPECT_FALSE(Shown(b->rateBonusBadgeItem));
    EXPECT_FALSE(Shown(b->rentalBadge));
    // A discount of 100 is free and names its 10 spins, whereas the discount of 20 above gives
    // only the general label. The texts come in the order of the entry's badge list.
    EXPECT_EQ(BadgeTexts(b), (std::vector<std::string>{"10連 無料", "最終日"}));
    EXPECT_EQ(b->CommonBadges().front()->ShownType(), ShopBadgeItem::BadgeType::SaleFree);
    // The second badge follows the first along the row.
    const auto x = [](ShopBadgeItem* badge) { return static_cast<Engine::RectTransform*>(badge->transform())->anchoredPosition().x; };
    EXPECT_GT(x(b->CommonBadges()[1]), x(b->CommonBadges()[0]));
}

TEST_F(ShopListViewTest, AReusedCellLosesThePreviousShopsBadgesButKeepsItsTwinMark) {
    entries = {EntryOf({.id = "A",
                        .badges = {BadgeOf(pb::LAST_DAY), BadgeOf(pb::R_FIXED), BadgeOf(pb::DISCOUNT, 20, 10),
                                   BadgeOf(pb::SPIN_BONUS_UP, 20), BadgeOf(pb::ENABLE_RENTAL)},
                        .twin = true}),
               EntryOf({.id = "B", .badges = {BadgeOf(pb::FIRST_DISCOUNT, 100, 10)}})};
    ShopListView* view = OpenList();
    ShopListItem* cell = CellAt(view, 0);
    ASSERT_NE(cell, nullptr);
    // A has five badges, but the bonus and the rental one have places of their own, which leaves
    // three in the common row.
    ASSERT_EQ(BadgeTexts(cell).size(), 3u);
    // Kept so that the check further down can tell the same object hidden from a new one made in
    // its place.
    Engine::GameObject* twin = cell->gachaW.Get();

    cell->Release();
    EXPECT_TRUE(cell->CommonBadges().empty());
    EXPECT_TRUE(cell->CurrentShopId().empty());
    EXPECT_FALSE(Shown(cell->badge));
    // The same cell goes from A to B, as it would when the pool hands it out again.
    ASSERT_TRUE(cell->UpdateData(1));
    clock.Advance();
    EXPECT_EQ(BadgeTexts(cell), std::vector<std::string>{"初回10連 無料"});
    EXPECT_FALSE(Shown(cell->rateBonusBadgeItem));
    EXPECT_FALSE(Shown(cell->rentalBadge));
    EXPECT_EQ(cell->gachaW.Get(), twin);
    EXPECT_FALSE(Shown(cell->gachaW));
    // Only the twin mark and the one new badge are left in the row.
    EXPECT_EQ(cell->shopBadgeRoot->childCount(), 2u);

    // Bound again without the pool in between: still only the new shop's badges.
    ASSERT_TRUE(cell->UpdateData(0));
    // The second bind of the same entry would double the row if UpdateData relied on Release to
    // clear the old badges.
    ASSERT_TRUE(cell->UpdateData(0));
    clock.Advance();
    EXPECT_EQ(BadgeTexts(cell).size(), 3u);
    EXPECT_TRUE(Shown(cell->gachaW));
    // One twin mark and A's three common badges; badges left over from either earlier bind would
    // push the count above four.
    EXPECT_EQ(cell->shopBadgeRoot->childCount(), 4u);
}

TEST_F(ShopListViewTest, ATapEmitsTheShopIdThenMarksThatAShopWasChosen) {
    entries = {EntryOf({.id = "A"}), EntryOf({.id = "B"})};
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> order;
    // Records the flag as it is during the emission: "-" means not yet set, so "B-" proves the id
    // goes out before HasSelectedAny turns true.
    view->SelectObservable()
        .Subscribe([&](const std::string& id) { order.push_back(id + (view->HasSelectedAny().Value() ? "+" : "-")); })
        .AddTo(subscriptions);
    Tap(view, 1);
    EXPECT_EQ(selected, std::vector<std::string>{"B"});
    EXPECT_EQ(order, std::vector<std::string>{"B-"});
    EXPECT_TRUE(view->HasSelectedAny().Value());
    // A cell taken off its shop emits nothing.
    clock.AdvanceSeconds(1);
    // Release clears the cell's shop id but leaves the cell in its slot, so the tap below still
    // finds a button to click.
    CellAt(view, 0)->Release();
    Tap(view, 0);
    EXPECT_EQ(selected, std::vector<std::string>{"B"});
}

TEST_F(ShopListViewTest, TheClosedShopButtonBringsItsMarginAndTakesItAway) {
    entries = {EntryOf({.id = "A"})};
    ShopListView* view = OpenList(false);
    ASSERT_NE(view, nullptr);
    Brivel::UI::LayoutGroup* group = view->Group();
    // Read afresh on each call, so every check sees the height at that moment.
    const auto contentHeight = [&] { return view->scrollGroup->ScrollRect()->content()->sizeDelta().y; };
    EXPECT_FALSE(Shown(view->closedShopButtonRoot));
    EXPECT_EQ(group->padding.bottom, 0);
    const float bare = contentHeight();

    view->EnableClosedShopButton(true);
    EXPECT_TRUE(Shown(view->closedShopButtonRoot));
    EXPECT_EQ(group->padding.bottom, 140);
    // Compared with the height measured without the button, so the check does not depend on the
    // size of a cell. No frame is stepped in between: the new margin must take effect inside the
    // call.
    EXPECT_FLOAT_EQ(contentHeight(), bare + 140);

    view->EnableClosedShopButton(false);
    EXPECT_FALSE(Shown(view->closedShopButtonRoot));
    EXPECT_EQ(group->padding.bottom, 0);
    EXPECT_FLOAT_EQ(contentHeight(), bare);

    int taps = 0;
    // The button was hidden again above, so it is brought back before the click. It has now been
    // enabled twice, and one click must still arrive once.
    view->EnableClosedShopButton(true);
    view->ClosedShopButtonObservable().Subscribe([&](Engine::Rx::Unit) { ++taps; }).AddTo(subscriptions);
    UiKitTest::Click(view->closedShopButton.Get());
    EXPECT_EQ(taps, 1);
}

TEST_F(ShopListViewTest, OpeningHidesTheSampleCellAndTakesTheServerClock) {
    // The clock moves on an hour after the fixture was built, so an opening time taken any earlier
    // than the opening itself would fail the checks below.
    Tamsine::TimeUtility::UpdateServerTime(T0 + 3600000);
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->listItemPrefab));
    EXPECT_NE(view->CurrencyItem(), nullptr);
    EXPECT_GE(view->OpenTime(), T0 + 3600000);
    // Opening the list may step some frames, so the time is allowed to lie up to a second after
    // the value set above.
    EXPECT_LT(view->OpenTime(), T0 + 3601000);
}

// ---- the rental-tutorial pop ------------------------------------------------------------------

class ShopListPopTest : public ShopListViewTest {
protected:
    // Index 0 is a plain shop and index 1 the rental one that carries the pop; the tests below
    // rely on these positions.
    ShopListPopTest() {
        entries = {EntryOf({.id = "A"}), EntryOf({.id = "R"}, true)};
    }
    // Runs frames until `seconds` have passed since the list opened.
    void RunUntil(ShopListView* view, double seconds) {
        // Time counts from the view's OpenTime, not from this call: RunUntil(view, 6.32) after
        // RunUntil(view, 4) runs only the remaining 2.32 seconds, and a moment already past runs
        // no frame. It may overshoot by part of a frame. The frame limit ends the loop if the
        // clock does not move.
        for (int frame = 0; frame < 100000 && static_cast<double>(Tamsine::TimeUtility::GetCurrentUnixTimestampMillis() -
                                                                  view->OpenTime()) / 1000.0 < seconds;
             ++frame)
            clock.Advance();
    }
};

TEST_F(ShopListPopTest, ThePopShowsOnTheRentalShopForSixSecondsAndFadesOutInAThirdOfASecond) {
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    ShopListItem* rental = CellAt(view, 1);
    ShopListItem* other = CellAt(view, 0);
    ASSERT_TRUE(rental && other);
    EXPECT_TRUE(Shown(rental->tutorialPopObject));
    EXPECT_EQ(rental->tutorialPopText->text(), "アイテムをレンタルして\nコーデを作成できます");
    EXPECT_FALSE(Shown(other->tutorialPopObject));
    EXPECT_EQ(other->tutorialPopText->text(), "");
    EXPECT_FLOAT_EQ(PopAlpha(rental), 1);

    // The three moments lie just before the six seconds end, inside the fade and after it, so both
    // an early start and a late end would be noticed.
    RunUntil(view, 5.95);
    EXPECT_FLOAT_EQ(PopAlpha(rental), 1);
    RunUntil(view, 6.15);
    EXPECT_GT(PopAlpha(rental), 0);
    EXPECT_LT(PopAlpha(rental), 1);
    RunUntil(view, 6.32);
    EXPECT_FLOAT_EQ(PopAlpha(rental), 0);

    // Rebuilt after the time: the pop stays out.
    view->UpdateCount(2);
    clock.Advance();
    EXPECT_FLOAT_EQ(PopAlpha(CellAt(view, 1)), 0);
}

TEST_F(ShopListPopTest, ACellBuiltLateCountsFromTheOpeningOfTheList) {
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    // Rebuilt at 4 seconds, a cell that started its own six-second wait would keep the pop until
    // 10, and the check at 6.32 would fail.
    RunUntil(view, 4);
    view->UpdateCount(2);
    clock.Advance();
    ShopListItem* rental = CellAt(view, 1);
    EXPECT_FLOAT_EQ(PopAlpha(rental), 1);
    RunUntil(view, 6.32);
    EXPECT_FLOAT_EQ(PopAlpha(rental), 0);
}

TEST_F(ShopListPopTest, ReopeningTheListShowsThePopAgainForSixSeconds) {
    ShopListView* first = OpenList();
    ASSERT_NE(first, nullptr);
    RunUntil(first, 7);
    EXPECT_FLOAT_EQ(PopAlpha(CellAt(first, 1)), 0);
    CloseList();

    // A new view has its own OpenTime, so the six seconds start over. `first` must not be touched
    // from here on.
    ShopListView* second = OpenList();
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(PopAlpha(CellAt(second, 1)), 1);
    RunUntil(second, 5.95);
    EXPECT_FLOAT_EQ(PopAlpha(CellAt(second, 1)), 1);
    RunUntil(second, 6.32);
    EXPECT_FLOAT_EQ(PopAlpha(CellAt(second, 1)), 0);
}

TEST_F(ShopListPopTest, ATapOnAnyShopFadesThePopAtOnceAndKeepsItOffEveryRebuiltCell) {
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    RunUntil(view, 2);
    // The tapped shop is the plain one, while the pop sits on the other cell, so the choice has to
    // reach cells that were not tapped.
    Tap(view, 0);
    ShopListItem* rental = CellAt(view, 1);
    clock.AdvanceSeconds(0.15);
    EXPECT_GT(PopAlpha(rental), 0);
    EXPECT_LT(PopAlpha(rental), 1);
    // 0.15 + 0.17 puts this 0.32 seconds after the tap, as far into the fade as the 6.32 second
    // check is when the time simply runs out.
    clock.AdvanceSeconds(0.17);
    EXPECT_FLOAT_EQ(PopAlpha(rental), 0);

    view->UpdateCount(2);
    clock.Advance();
    // After a choice the rebuilt cell hides the pop object itself and does not merely give it
    // alpha 0.
    EXPECT_FALSE(Shown(CellAt(view, 1)->tutorialPopObject));
    EXPECT_FLOAT_EQ(PopAlpha(CellAt(view, 1)), 0);
}

TEST_F(ShopListPopTest, ACellReleasedWhileThePopWaitsTakesItsAlphaFromTheRuleWhenBoundAgain) {
    struct {
        // All times are in seconds since the list opened, as RunUntil takes them.
        double releasedAt;
        double reboundAt;
        float alphaAfter;
    } const cases[] = {
        // Released in the delay: the killed fade leaves 1 behind, bound again after the time: 0.
        {3, 7, 0},
        // Released mid-fade: whatever alpha it had, the time is over.
        {6.15, 6.2, 0},
        // Bound again within the time: full alpha, and the fade still ends on the list's clock.
        {1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        // Each case opens a list of its own, so its clock starts at zero and nothing from the case
        // before carries over.
        ShopListView* view = OpenList();
        ASSERT_NE(view, nullptr);
        ShopListItem* cell = CellAt(view, 1);
        ASSERT_NE(cell, nullptr);
        RunUntil(view, c.releasedAt);
        // Read from the canvas group and not through PopAlpha, which would answer 0 if the
        // released cell had its pop hidden.
        const float before = cell->tutorialPopCanvasGroup->alpha();
        cell->Release();
        RunUntil(view, c.reboundAt);
        // In the case released at 6.15 a fade still running would have lowered the alpha by 6.2,
        // so an unchanged value shows that it stopped.
        EXPECT_FLOAT_EQ(cell->tutorialPopCanvasGroup->alpha(), before) << "the fade was killed";
        ASSERT_TRUE(cell->UpdateData(1));
        EXPECT_FLOAT_EQ(PopAlpha(cell), c.alphaAfter);
        // In the cases bound again at 7 and 6.2 this moment has passed, so no frame runs. Only the
        // one bound again at 2 really waits here.
        RunUntil(view, 5.95);
        EXPECT_FLOAT_EQ(PopAlpha(cell), c.alphaAfter);
        RunUntil(view, 6.32);
        EXPECT_FLOAT_EQ(PopAlpha(cell), 0);
        CloseList();
    }
}

TEST_F(ShopListPopTest, DestroyingTheListWhileThePopWaitsLeavesNothingRunning) {
    ShopListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    RunUntil(view, 3);
    // The pop is still at full alpha at 3 seconds, so this counts a tween that is waiting out its
    // delay.
    EXPECT_GE(Engine::Tweens::ActiveCount(), 1);
    CloseList();
    // The pop's fade went with its cell; nothing fires on the destroyed screen later.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
    // 3 + 5 seconds goes past the six-second mark at which the fade would have begun.
    clock.AdvanceSeconds(5);
}

}  // namespace
}  // namespace ShopListTesting

/*
 * Runs the trial shop list against a vector of shops that the tests swap at will, and checks its
 * cells, picture loads, selections and scroll effects. Cells read `shops` through the getter
 * handed over in OpenList, so a test changes the vector first, then calls UpdateCount and lets the
 * layout settle before it looks. Picture requests end up in `loads`, where their cancellation can
 * be watched. The scroll tests move the content directly and follow the stars through their fades.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InitialTrialFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace InitialTrialTesting {
namespace {

using Tamsine::UI::InitialTrial::ScrollEffectItem;
using Tamsine::UI::InitialTrial::ScrollReveal;
using UiKitTest::Click;

class InitialShopViewTest : public InitialTrialFixture {
protected:
    // Needs an open list. Ids are appended in the order they arrive, so one comparison covers both
    // which shops were selected and how often.
    void FollowSelections() {
        view()->SelectObservable().Subscribe([this](const std::string& id) { selected.push_back(id); }).AddTo(subscriptions);
    }
    // The ASSERT ends only this helper: if the cell is missing the failure is recorded, but the
    // calling test runs on.
    void TapCell(int index) {
        InitialShopListItem* cell = Cell(index);
        ASSERT_NE(cell, nullptr);
        Click(cell->button.Get());
        AfterClick();
    }
    InitialShopView* view() const { return list; }

    Engine::ScrollRect* Scroll() const { return list->scrollGroup->ScrollRect(); }
    // Moves the list as a drag would and lets the scroll view report it.
    void ScrollTo(float contentY) {
        Engine::RectTransform* content = Scroll()->content();
        // Only y is changed. A larger y moves the content up and brings lower parts of the list
        // into view.
        content->SetAnchoredPosition({content->anchoredPosition().x, contentY});
        clock.Advance();
    }
    // A star whose object is gone counts as hidden, so the callers need no null check.
    static bool StarShown(const ScrollEffectItem& item) {
        const Engine::Graphic* star = item.target.Get();
        return star && star->gameObject()->activeSelf();
    }
    std::vector<bool> StarsShown() const {
        std::vector<bool> shown;
        for (const ScrollEffectItem& item : list->scrollEffectItems) shown.push_back(StarShown(item));
        return shown;
    }
    // The height of the visible window, not of the content; the line at which stars appear is a
    // share of it.
    float ListHeight() const { return list->scrollGroup->Rect()->rect().height(); }

    std::vector<std::string> selected;
};

TEST_F(InitialShopViewTest, OpeningHidesTheSampleCellAndFillsACellPerShopWithItsNameAndPicture) {
    shops = {Shop("t1", "Spring picnic"), Shop("t2", "Night city")};
    ASSERT_NE(OpenList(), nullptr);
    // The sample cell stays as the source of the cell height used elsewhere, but must not be seen
    // next to the real cells.
    EXPECT_FALSE(list->itemTemplate->gameObject()->activeSelf());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const InitialShopListItem* cell = Cell(i);
        ASSERT_TRUE(CellShown(cell));
        EXPECT_EQ(cell->shopNameText->text(), shops[static_cast<std::size_t>(i)]->shopName);
        EXPECT_EQ(cell->CurrentShopId(), shops[static_cast<std::size_t>(i)]->shopId);
        EXPECT_NE(LastLoadOf(UrlOf(shops[static_cast<std::size_t>(i)]->shopId)), nullptr);
    }
    // Names from the server are drawn as they stand.
    EXPECT_FALSE(Cell(0)->shopNameText->supportRichText());
    EXPECT_EQ(Cell(2), nullptr);
}

TEST_F(InitialShopViewTest, AShopNotStartedOnTheServerClockIsHiddenInItsPlaceUntilItsTimeHasCome) {
    // The cases meet at the boundary: a start equal to the server time shows, one millisecond
    // later doesn't. LLONG_MIN also catches a check made by subtraction, as Now - LLONG_MIN
    // doesn't fit in 64 bits.
    struct Case {
        const char* name;
        std::int64_t startTime;
        bool shown;
    };
    const Case cases[] = {
        {"earliest time", LLONG_MIN, true},   {"starting now", Now, true}, {"a millisecond ahead", Now + 1, false},
        {"an hour ahead", Now + Hour, false}, {"latest time", LLONG_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests from earlier cases use the same url for "x"; left in place, they would look
        // like a load made by the hidden cell.
        loads.clear();
        shops = {Shop("a"), Shop("x", "", c.startTime), Shop("c")};
        ASSERT_NE(OpenList(), nullptr);
        ASSERT_TRUE(CellShown(Cell(0)));
        EXPECT_EQ(CellShown(Cell(1)), c.shown);
        ASSERT_TRUE(CellShown(Cell(2)));
        // The hidden cell keeps its height: the third stays two cells below the first.
        const float cellHeight = list->itemTemplate->RectTransform()->sizeDelta().y;
        EXPECT_FLOAT_EQ(Cell(0)->RectTransform()->anchoredPosition().y - Cell(2)->RectTransform()->anchoredPosition().y,
                        2 * cellHeight);
        // A hidden cell holds no id, which is also why a tap on it has nothing to select.
        EXPECT_EQ(Cell(1)->CurrentShopId(), c.shown ? "x" : "");
        if (!c.shown) {
            EXPECT_EQ(LastLoadOf(UrlOf("x")), nullptr);
        }
        // Two hours on, a new count binds the cell again, and a shop that was ahead now shows.
        Tamsine::TimeUtility::UpdateServerTime(Now + 2 * Hour);
        list->UpdateCount(3);
        Settle();
        // Now + Hour lies before Now + 2 * Hour, so that case turns from hidden to shown, while
        // LLONG_MAX stays hidden.
        EXPECT_EQ(CellShown(Cell(1)), c.startTime <= Now + 2 * Hour);
        Tamsine::TimeUtility::UpdateServerTime(Now);
        list->Dispose();
        clock.Advance();
    }
}

TEST_F(InitialShopViewTest, UpdateCountRefillsEveryShownCellEvenForTheSameCount) {
    shops = {Shop("a", "First"), Shop("b", "Second"), Shop("c", "Third")};
    ASSERT_NE(OpenList(), nullptr);
    const std::size_t loadsBefore = loads.size();
    // Same ids and count, new names: only a cell that binds again can show them.
    shops = {Shop("a", "First again"), Shop("b", "Second again"), Shop("c", "Third again")};
    // The getter looks into `shops` when a cell binds, so the vector is replaced before the count
    // is announced.
    list->UpdateCount(3);
    Settle();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(i)->shopNameText->text(), shops[static_cast<std::size_t>(i)]->shopName);
    }
    // Exactly one new request per cell, even though the three urls are the same as before.
    EXPECT_EQ(loads.size(), loadsBefore + 3);
    // A shorter list hides the cells past its end.
    shops.resize(1);
    list->UpdateCount(1);
    Settle();
    EXPECT_TRUE(CellShown(Cell(0)));
    EXPECT_FALSE(CellShown(Cell(1)));
}

TEST_F(InitialShopViewTest, ATapSelectsTheShopTheCellShowsAtThatMomentAndAHiddenCellSelectsNothing) {
    // The third shop starts in an hour, so its cell is laid out but hidden.
    shops = {Shop("s0"), Shop("s1"), Shop("later", "", Now + Hour)};
    ASSERT_NE(OpenList(), nullptr);
    FollowSelections();
    TapCell(1);
    TapCell(0);
    TapCell(2);
    shops = {Shop("s9"), Shop("s1")};
    list->UpdateCount(2);
    Settle();
    TapCell(0);
    // Four taps give three ids: cell 1 gives s1, cell 0 gives s0, the hidden cell 2 nothing. Cell
    // 0 then gives s9, so a click reads the id at that moment and not the one from the first bind.
    EXPECT_EQ(selected, (std::vector<std::string>{"s1", "s0", "s9"}));
}

TEST_F(InitialShopViewTest, ACellBoundAgainOrReleasedCancelsItsPictureLoadSoALatePictureNeverLands) {
    shops = {Shop("a")};
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_NE(LastLoadOf(UrlOf("a")), nullptr);
    // Copied, not kept as a pointer: the next request is pushed into `loads`, which may move its
    // elements. The token in the copy still sees the cancellation.
    const Load first = *LastLoadOf(UrlOf("a"));
    EXPECT_FALSE(first.token.IsCancellationRequested());
    shops = {Shop("b")};
    list->UpdateCount(1);
    Settle();
    EXPECT_TRUE(first.token.IsCancellationRequested());
    const Load second = *LastLoadOf(UrlOf("b"));
    // Binding to b must cancel only the request for a, not the one it has just made.
    EXPECT_FALSE(second.token.IsCancellationRequested());
    // Closing the screen destroys the cell, which ends its running load too.
    list->Dispose();
    clock.Advance();
    EXPECT_TRUE(second.token.IsCancellationRequested());
}

TEST_F(InitialShopViewTest, AnEmptyListOpensWithNoCellAndFillsWhenShopsArrive) {
    ASSERT_NE(OpenList(), nullptr);
    // Both forms are accepted, no cell at all or a hidden one; what counts is that nothing shows.
    EXPECT_TRUE(Cells().empty() || !CellShown(Cell(0)));
    shops = {Shop("late", "Late shop")};
    list->UpdateCount(1);
    Settle();
    ASSERT_TRUE(CellShown(Cell(0)));
    EXPECT_EQ(Cell(0)->shopNameText->text(), "Late shop");
}

TEST_F(InitialShopViewTest, TheBackKeyNeitherClosesTheListNorReachesWhatLiesBelow) {
    shops = {Shop("a")};
    ASSERT_NE(OpenList(), nullptr);
    layers->OnBack();
    // A full second passes, so a closing that takes some time would be noticed too.
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(list->Closed());
}

TEST_F(InitialShopViewTest, BeforeAnyScrollTheHintPlaysAndEveryStarIsHiddenTheBandUnderTheList) {
    for (int i = 0; i < 12; ++i) shops.push_back(Shop("s" + std::to_string(i)));
    ASSERT_NE(OpenList(), nullptr);
    ASSERT_FALSE(list->scrollEffectItems.empty());
    // Compares the whole row at once, so a single star shown too early fails.
    EXPECT_EQ(StarsShown(), std::vector<bool>(list->scrollEffectItems.size(), false));
    Engine::Animator* hint = list->scroller.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_TRUE(hint->GetCurrentAnimatorStateInfo(0).IsName(InitialShopView::ScrollHintState));
    Engine::Transform* band = list->grad->transform();
    // Among siblings a lower index is drawn earlier, so the band lies beneath the list.
    EXPECT_LT(band->GetSiblingIndex(), list->scrollGroup->transform()->GetSiblingIndex());
    // The list growing under it is no scroll.
    list->UpdateCount(12);
    Settle();
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(StarsShown(), std::vector<bool>(list->scrollEffectItems.size(), false));
}

TEST_F(InitialShopViewTest, ScrollingRevealsStarsAsTheirTopsPassTheLineAndHidesThemAgainGoingBack) {
    for (int i = 0; i < 12; ++i) shops.push_back(Shop("s" + std::to_string(i)));
    ASSERT_NE(OpenList(), nullptr);
    const std::vector<ScrollEffectItem>& stars = list->scrollEffectItems;
    // Measured down from the top of the visible list; a star is due once its top is at or above
    // this line.
    const float line = ListHeight() * ScrollReveal::ObjectActiveThresholdRate;
    // The first star below the line at the top of the list, and the scroll that brings it up to it.
    std::size_t next = 0;
    while (next < stars.size() && stars[next].posYFromContentTop <= line) ++next;
    // The test needs a star on each side of the line: stars[next] to be revealed by scrolling and
    // stars[0] to be there from the first scroll.
    ASSERT_LT(next, stars.size());
    ASSERT_GT(next, 0u);
    // If, say, the line were at 800 and the star's top at 1000, reach would be 200: scrolling by
    // 100 leaves it 100 short, scrolling by 201 takes it 1 past.
    const float reach = stars[next].posYFromContentTop - line;

    ScrollTo(reach / 2);
    EXPECT_FALSE(list->scroller->gameObject()->activeSelf());
    // The last sibling is drawn on top, so the first scroll lifts the band above the list and
    // takes the hint away.
    EXPECT_EQ(list->grad->transform()->GetSiblingIndex(), static_cast<int>(list->transform()->childCount()) - 1);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        SCOPED_TRACE(i);
        // Relies on the stars being listed from top to bottom, so that everything from `next` on
        // is still below the line.
        EXPECT_EQ(StarShown(stars[i]), i < next);
    }
    // The extra 0.1 s carries the clock past the end of the fade, so the final values can be
    // compared exactly.
    clock.AdvanceSeconds(ScrollReveal::Duration + 0.1);
    EXPECT_FLOAT_EQ(stars[0].target->color().a, 1);
    EXPECT_FLOAT_EQ(stars[0].target->transform()->localPosition().y, stars[0].defaultY);

    // One unit beyond the line, so the result doesn't hang on float equality at the line itself.
    ScrollTo(reach + 1);
    EXPECT_TRUE(StarShown(stars[next]));
    // Its first frame already ran: on its way up from 50 below its place, in its column.
    const Engine::Vector3 rising = stars[next].target->transform()->localPosition();
    EXPECT_LT(rising.y, stars[next].defaultY);
    EXPECT_GE(rising.y, stars[next].defaultY - ScrollReveal::MoveY);
    EXPECT_FLOAT_EQ(rising.x, 0);
    clock.AdvanceSeconds(ScrollReveal::Duration + 0.1);
    EXPECT_FLOAT_EQ(stars[next].target->color().a, 1);

    // Back up: the star falls below the line again, fades out downwards and goes.
    ScrollTo(reach / 2);
    // Still active just after the scroll, since the star is switched off only when its fade out
    // has ended.
    EXPECT_TRUE(StarShown(stars[next]));
    clock.AdvanceSeconds(ScrollReveal::Duration + 0.1);
    EXPECT_FALSE(StarShown(stars[next]));
    EXPECT_FLOAT_EQ(stars[next].target->transform()->localPosition().y, stars[next].defaultY - ScrollReveal::MoveY);
    EXPECT_TRUE(StarShown(stars[0]));
}

TEST_F(InitialShopViewTest, ClosingDuringAFadeStopsItWithoutItsEnd) {
    for (int i = 0; i < 12; ++i) shops.push_back(Shop("s" + std::to_string(i)));
    ASSERT_NE(OpenList(), nullptr);
    ScrollTo(10);
    clock.AdvanceSeconds(ScrollReveal::Duration / 2);
    // Handles are copied before closing, because the list and its items may be gone when they are
    // read again.
    const Engine::Sequence fade = list->scrollEffectItems[1].sequence;
    const Engine::ObjectRef<Engine::Graphic> star = list->scrollEffectItems[1].target;
    ASSERT_TRUE(fade.IsActive());
    const float alpha = star->color().a;
    list->Close(false);
    clock.Advance();
    EXPECT_FALSE(fade.IsActive());
    // Inactive and not complete together mean the fade was cut off; had it been run to its end,
    // its final values and end step would have been applied.
    EXPECT_FALSE(fade.IsComplete());
    // The star may have been destroyed with the list; only if it still exists must its alpha stand
    // where the fade left it.
    if (const Engine::Graphic* alive = star.Get()) {
        EXPECT_FLOAT_EQ(alive->color().a, alpha);
    }
}

TEST_F(InitialShopViewTest, ClosingTheListFromInsideATapOnOneOfItsCellsIsSafe) {
    shops = {Shop("a"), Shop("b")};
    ASSERT_NE(OpenList(), nullptr);
    list->SelectObservable()
        .Subscribe([this](const std::string& id) {
            selected.push_back(id);
            list->Dispose();
        })
        .AddTo(subscriptions);
    // TapCell reads the button before the click and afterwards only moves the clock, so it doesn't
    // touch the cell that the handler has just disposed.
    TapCell(1);
    clock.Advance();
    EXPECT_EQ(selected, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(list->Closed());
}

}  // namespace
}  // namespace InitialTrialTesting

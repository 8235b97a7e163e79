/*
 * Runs swipes through a simulated finger and clock to check a scroller that picks an axis, turns
 * pages and reports pulls beyond the ends, and the pager that moves the content of one axis. Input
 * goes to the scroller, which publishes a drag value; the pager follows that value and slides to a
 * page after the release. PagerScene wires both together and records the reports, while the last
 * tests feed a pager a drag value by hand. The currently pressed scroller is static state shared
 * by the scrollers, so it is checked after releases and destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "SwiperTestScene.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"

using Tamsine::UI::SwipeCellScroller;
using Tamsine::UI::SwipeDirection;
using Tamsine::UI::UniAxialCellScroller;

namespace SwipeCellScrollerTest {

using SwiperTest::P;
using SwiperTest::RT;
using SwiperTest::Vector2;

// Half a page, the distance at which a slow swipe turns, is therefore 667 vertically and 375
// horizontally.
constexpr float PageH = 1334;
constexpr float PageW = 750;

// A pager over its own content rectangle, the page rectangle giving its size.
struct Pager {
    UniAxialCellScroller* pager = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::RectTransform* page = nullptr;

    // The sign depends on the pager's direction: a vertical Descending pager moves to positive y
    // with rising indexes, a horizontal Ascending one to negative x.
    float position() const {
        return HasFlag(pager->direction, SwipeDirection::Vertical) ? content->anchoredPosition().y
                                                                   : content->anchoredPosition().x;
    }
};

// Only the fields are filled in; the caller still has to set the pager up, directly or through a
// scroller. The direction must be there by then, since a scroller refuses a pager of the other
// axis.
Pager MakePager(Engine::Transform* parent, const std::string& name, SwipeDirection direction, Vector2 pageSize) {
    Pager p;
    p.content = SwiperTest::SwiperStage::MakeRect(name, parent, 0, 0, pageSize.x, pageSize.y);
    p.page = SwiperTest::SwiperStage::MakeRect(name + " page", parent, 0, 0, pageSize.x, pageSize.y);
    p.pager = p.content->gameObject()->AddComponent<UniAxialCellScroller>();
    p.pager->direction = direction;
    p.pager->scrollTargetRect = p.content;
    p.pager->contentSizeRect = p.page;
    return p;
}

// A scroller over the whole screen with a vertical pager (downwards, `vPages`) and, unless 0, a
// horizontal one (to the right, `hPages`), recording what it reports.
struct PagerScene : SwiperTest::SwiperStage {
    // The order matters: an index is subscribed to only after the setup of its axis, because a
    // setup replaces the index property and completes the old one. Subscribing delivers the
    // current value, so the recorded indexes start with 0.
    explicit PagerScene(int vPages = 5, int hPages = 3, float x = 0, float width = ScreenW) {
        area = MakeRect("scroller", canvas, x, 0, width, ScreenH, true);
        scroller = area->gameObject()->AddComponent<SwipeCellScroller>();
        scroller->Setup();
        if (vPages > 0) {
            v = MakePager(area, "v", SwipeDirection::Vertical | SwipeDirection::Descending, {PageW, PageH});
            scroller->SetupVertical(v.pager, vPages, 0);
            scroller->VerticalIndex().Subscribe([this](int i) { vIndexes.push_back(i); });
        }
        if (hPages > 0) {
            h = MakePager(area, "h", SwipeDirection::Horizontal | SwipeDirection::Ascending, {PageW, PageH});
            scroller->SetupHorizontal(h.pager, hPages, 0);
            scroller->HorizontalIndex().Subscribe([this](int i) { hIndexes.push_back(i); });
        }
        scroller->OverDragObservable().Subscribe([this](std::pair<SwipeDirection, float> e) { overDrags.push_back(e); });
        scroller->OverScrollObservable().Subscribe([this](SwipeDirection d) { overScrolls.push_back(d); });
        clock.Advance();
    }

    // Finger travel `travel` (screen pixels, y up) from the screen's centre, in `frames` equal steps.
    void Swipe(Vector2 travel, int frames) {
        const Vector2 from = P(375, 667);
        input.Drag(from, from + travel, frames);
    }

    Engine::RectTransform* area = nullptr;
    SwipeCellScroller* scroller = nullptr;
    Pager v;
    Pager h;
    std::vector<int> vIndexes;
    std::vector<int> hIndexes;
    std::vector<std::pair<SwipeDirection, float>> overDrags;
    std::vector<SwipeDirection> overScrolls;
};

// With one axis there is nothing to decide, so the press alone sets the direction. With two, it
// stays None until the finger has travelled far enough. The first scene is scoped so that it is
// gone before the second one is built.
TEST(SwipeCellScrollerTest, AVerticalPagerAloneFixesTheAxisOnThePressAndTwoPagersWaitForTravel) {
    {
        PagerScene scene(5, 0);
        scene.input.Press(P(375, 667));
        EXPECT_EQ(SwipeCellScroller::current(), scene.scroller);
        EXPECT_EQ(scene.scroller->DragDirection().Value(), SwipeDirection::Vertical);
        scene.input.Release();
    }
    PagerScene scene;
    const Vector2 start = P(375, 667);
    scene.input.Press(start);
    EXPECT_EQ(scene.scroller->DragDirection().Value(), SwipeDirection::None);
    // Two frames of 1.5 px: 3 px is under 0.01 inch (3.26 px at 326 dpi).
    for (float dx : {1.5f, 3.0f, 3.0f}) {
        scene.input.MoveTo(0, start + Vector2{dx, 0});
        scene.input.Frame();
        EXPECT_EQ(scene.scroller->DragDirection().Value(), SwipeDirection::None) << dx;
        EXPECT_EQ(scene.v.position(), 0);
        EXPECT_EQ(scene.h.position(), 0);
    }
    // Mostly sideways once past the threshold: horizontal, and only the horizontal page follows.
    scene.input.MoveTo(0, start + Vector2{-40, 10});
    scene.input.Frame();
    scene.input.MoveTo(0, start + Vector2{-60, 20});
    scene.input.Frame();
    EXPECT_EQ(scene.scroller->DragDirection().Value(), SwipeDirection::Horizontal);
    EXPECT_FLOAT_EQ(scene.scroller->HorizontalDragVal().Value(), -40);
    EXPECT_EQ(scene.scroller->VerticalDragVal().Value(), 0);
    // The page runs ahead of the drag value: 40 of 750 gives 1 - (1 - 40 / 1500)^3 = 0.078 of a
    // page, about 58.
    EXPECT_LT(scene.h.position(), -40);
    EXPECT_EQ(scene.v.position(), 0);
    scene.input.Release();
    EXPECT_EQ(scene.scroller->DragDirection().Value(), SwipeDirection::None);
    EXPECT_EQ(SwipeCellScroller::current(), nullptr);
}

struct TurnCase {
    const char* name;
    Vector2 travel;  // screen pixels, y up
    int frames;
    int vIndex;
    int hIndex;
};

class SwipeTurnTest : public ::testing::TestWithParam<TurnCase> {};

// Slow swipes step 8 px a frame, under the 0.03 inch (9.78 px) of a flick.
TEST_P(SwipeTurnTest, TurnsAPageOnHalfAPageOrAFlick) {
    const TurnCase& c = GetParam();
    PagerScene scene;
    scene.Swipe(c.travel, c.frames);
    // Longer than the 0.2 s slide, so the pages are at rest when their positions are compared.
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), c.vIndex);
    EXPECT_EQ(scene.scroller->HorizontalIndex().Value(), c.hIndex);
    // The pages come to rest on their page: downwards for the vertical, to the right for the other.
    EXPECT_FLOAT_EQ(scene.v.position(), PageH * static_cast<float>(c.vIndex));
    EXPECT_FLOAT_EQ(scene.h.position(), -PageW * static_cast<float>(c.hIndex));
    EXPECT_TRUE(scene.overDrags.empty());
    EXPECT_TRUE(scene.overScrolls.empty());
}

// The slow cases lie just either side of half a page: 656 < 667 < 680 and 368 < 375 < 384. The
// finger's travel decides, not the page's place: at 656 the eased page has already moved about
// 762, yet it snaps back. The flicks move 20 and 15 px a frame, above the 9.78 px limit, and turn
// after a short way.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeTurnTest,
    ::testing::Values(TurnCase{"Up49PercentSnapsBack", {0, 8 * 82}, 82, 0, 0},       // 656 of 1334
                      TurnCase{"Up51PercentTurns", {0, 8 * 85}, 85, 1, 0},           // 680 of 1334
                      TurnCase{"ShortFlickUpTurns", {0, 40}, 2, 1, 0},
                      TurnCase{"Left49PercentSnapsBack", {-8 * 46, 0}, 46, 0, 0},    // 368 of 750
                      TurnCase{"Left51PercentTurnsRight", {-8 * 48, 0}, 48, 0, 1},  // 384 of 750
                      TurnCase{"ShortFlickLeftTurns", {-30, 0}, 2, 0, 1}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// The drag is stepped by hand because the page's position is needed just before the release. A
// travel of 680 puts the page near 782, and the slide has to cover the rest from there.
TEST(SwipeCellScrollerTest, TheReleasedPageSlidesOnFromWhereItStood) {
    PagerScene scene(5, 0);
    const Vector2 start = P(375, 667);
    scene.input.Press(start);
    for (int i = 1; i <= 85; ++i) {
        scene.input.MoveTo(0, start + Vector2{0, 8.0f * static_cast<float>(i)});
        scene.input.Frame();
    }
    const float held = scene.v.position();
    EXPECT_GT(held, 680);  // the ease-out follow runs ahead of the finger
    // The slide starts in the release frame, from where the page stood: it never jumps back.
    scene.input.Release();
    EXPECT_GE(scene.v.position(), held);
    EXPECT_LT(scene.v.position(), PageH);
    scene.clock.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(scene.v.position(), PageH);
    // One value from subscribing and one from the turn; the slide itself does not notify again.
    EXPECT_EQ(scene.vIndexes, (std::vector<int>{0, 1}));
}

struct EndCase {
    const char* name;
    int startIndex;
    Vector2 travel;
    int frames;
    // The end that was passed, not the way the finger went: pulling down at the first page gives
    // Up.
    SwipeDirection overDrag;
    float fraction;  // of the whole travel: 1 - (1 - travel / 2 / page)^3
    std::vector<SwipeDirection> overScrolls;
    int endIndex;
};

class SwipeEndsTest : public ::testing::TestWithParam<EndCase> {};

// A pull of 300 gives 1 - (1 - 300 / 2668)^3 = 0.30082. The slow pulls move 6 px a frame and
// report only the over-drag; the flicks move 20 px a frame and report an over-scroll as well.
TEST_P(SwipeEndsTest, PullsBeyondTheEndsMoveNothingAndAreReported) {
    const EndCase& c = GetParam();
    PagerScene scene(5, 0);
    scene.scroller->UpdateIndexVertical(c.startIndex);
    const float rest = scene.v.position();
    const Vector2 start = P(375, 667);
    scene.input.Press(start);
    const Vector2 step = c.travel / static_cast<float>(c.frames);
    for (int i = 1; i <= c.frames; ++i) {
        scene.input.MoveTo(0, start + step * static_cast<float>(i));
        scene.input.Frame();
    }
    // Held beyond the end: the page stays and the pull is reported as a fraction of a page.
    EXPECT_FLOAT_EQ(scene.v.position(), rest);
    // While held, only a positive amount is required; the exact fraction is checked on the single
    // report found after the release. By then the pager's own value must be back at 0.
    const auto held = scene.v.pager->OverDragVal01().Value();
    EXPECT_EQ(held.first, c.overDrag);
    EXPECT_GT(held.second, 0);
    scene.input.Release();
    scene.clock.AdvanceSeconds(0.3);

    ASSERT_EQ(scene.overDrags.size(), 1u);
    EXPECT_EQ(scene.overDrags[0].first, c.overDrag);
    EXPECT_NEAR(scene.overDrags[0].second, c.fraction, 1e-4);
    EXPECT_EQ(scene.overScrolls, c.overScrolls);
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), c.endIndex);
    EXPECT_FLOAT_EQ(scene.v.position(), rest);
    EXPECT_EQ(scene.v.pager->OverDragVal01().Value().second, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SwipeEndsTest,
    ::testing::Values(EndCase{"SlowPullDownAtTheFirst", 0, {0, -300}, 50, SwipeDirection::Up, 0.30082f, {}, 0},
                      EndCase{"FlickDownAtTheFirst", 0, {0, -60}, 3, SwipeDirection::Up, 0.06596f, {SwipeDirection::Up}, 0},
                      EndCase{"SlowPullUpAtTheLast", 4, {0, 300}, 50, SwipeDirection::Down, 0.30082f, {}, 4},
                      EndCase{"FlickUpAtTheLast", 4, {0, 60}, 3, SwipeDirection::Down, 0.06596f, {SwipeDirection::Down}, 4}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The viewer jumps back to the first post when a push past the last one is reported; the release
// must not put it back on the last page.
TEST(SwipeCellScrollerTest, AJumpMadeOnTheOverScrollReportStands) {
    PagerScene scene(5, 0);
    scene.scroller->UpdateIndexVertical(4);
    // The index is changed from inside the scroller's own report, while it is still handling the
    // release. Whatever the scroller does afterwards must respect the new index 0 instead of
    // settling on page 4.
    Engine::Disposable jump = scene.scroller->OverScrollObservable().Subscribe([&scene](SwipeDirection d) {
        if (d == SwipeDirection::Down) scene.scroller->UpdateIndexVertical(0);
    });
    scene.Swipe({0, 60}, 3);
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_EQ(scene.overScrolls, std::vector<SwipeDirection>{SwipeDirection::Down});
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), 0);
    EXPECT_EQ(scene.vIndexes.back(), 0);
    jump.Dispose();
}

// The lock already stops the press from making the scroller current. The 700 px swipe is past half
// a page, so the identical swipe after unlocking shows that the lock alone held it back.
TEST(SwipeCellScrollerTest, ALockedScrollerDropsTheSwipeUntilUnlocked) {
    PagerScene scene(5, 0);
    scene.scroller->SwipeLock(true);
    scene.input.Press(P(375, 667));
    EXPECT_EQ(SwipeCellScroller::current(), nullptr);
    scene.input.Release();
    scene.Swipe({0, 700}, 70);
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), 0);
    EXPECT_EQ(scene.v.position(), 0);

    scene.scroller->SwipeLock(false);
    scene.Swipe({0, 700}, 70);
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), 1);
}

// The two scrollers share the screen, from x 0 and from x 375, so x 100 presses the first and x
// 500 the second. The current scroller is the second one when the first is destroyed, and it is
// cleared all the same.
TEST(SwipeCellScrollerTest, OnlyThePressedScrollerFollowsAndDestroyingOneClearsTheCurrent) {
    PagerScene scene(5, 0, 0, 375);
    Engine::RectTransform* otherArea = scene.MakeRect("other", scene.canvas, 375, 0, 375, PagerScene::ScreenH, true);
    auto* other = otherArea->gameObject()->AddComponent<SwipeCellScroller>();
    other->Setup();
    Pager otherPager = MakePager(otherArea, "ov", SwipeDirection::Vertical | SwipeDirection::Descending, {PageW, PageH});
    other->SetupVertical(otherPager.pager, 5, 0);

    scene.input.Drag(P(100, 900), P(100, 100), 80);
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), 1);
    EXPECT_EQ(other->VerticalIndex().Value(), 0);
    EXPECT_EQ(otherPager.position(), 0);

    scene.input.Press(P(500, 900));
    EXPECT_EQ(SwipeCellScroller::current(), other);
    Engine::Object::Destroy(scene.area->gameObject());
    // Destroy takes effect only when the frame runs, so the clock has to advance before the check.
    scene.clock.Advance();
    EXPECT_EQ(SwipeCellScroller::current(), nullptr);
    // The release arrives with no current scroller and has to be tolerated.
    scene.input.Release();
}

// The scene has no vertical pager here, so the forced vertical update finds nothing to act on and
// the index keeps its 0.
TEST(SwipeCellScrollerTest, IndexUpdatesWaitForTheSetupAndNotifyRepeatsOnlyWhenForced) {
    PagerScene scene(0, 3);
    // No vertical pager: nothing happens on that axis.
    scene.scroller->UpdateIndexVertical(2, true, true);
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), 0);
    // A pager of the other axis is refused.
    Pager wrong = MakePager(scene.area, "wrong", SwipeDirection::Horizontal | SwipeDirection::Ascending, {PageW, PageH});
    scene.scroller->SetupVertical(wrong.pager, 4, 1);
    EXPECT_EQ(scene.scroller->contentCounts().y, 0);
    EXPECT_EQ(wrong.pager->contentCount(), 0);

    // Setting the same index is silent; with both flags true it is delivered again. The two zeros
    // are thus the one from subscribing and the forced one.
    scene.scroller->UpdateIndexHorizontal(0);
    scene.scroller->UpdateIndexHorizontal(0, true, true);
    EXPECT_EQ(scene.hIndexes, (std::vector<int>{0, 0}));
    // Not clamped by the scroller; the pager stops at its last page.
    scene.scroller->UpdateIndexHorizontal(7);
    // The index and the shown page can therefore differ: the value is 7 while the page stands at
    // 2, the last of three.
    EXPECT_EQ(scene.scroller->HorizontalIndex().Value(), 7);
    EXPECT_FLOAT_EQ(scene.h.position(), -2 * PageW);
    // Fewer pages: the position is clamped to the new last page at once.
    scene.scroller->UpdateCountHorizontal(2);
    EXPECT_EQ(scene.scroller->contentCounts().x, 2);
    EXPECT_FLOAT_EQ(scene.h.position(), -PageW);
    scene.scroller->UpdateIndexHorizontal(1);
    EXPECT_FLOAT_EQ(scene.h.position(), -PageW);
}

// Existing subscribers are completed and do not see the new start index 2, so whoever still wants
// updates has to subscribe again after a setup.
TEST(SwipeCellScrollerTest, ANewSetupReplacesTheIndexProperty) {
    PagerScene scene(5, 0);
    std::vector<int> old;
    bool completed = false;
    scene.scroller->VerticalIndex().Subscribe([&](int i) { old.push_back(i); }, [&] { completed = true; });
    scene.scroller->SetupVertical(scene.v.pager, 3, 2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(old, (std::vector<int>{0}));
    EXPECT_EQ(scene.scroller->VerticalIndex().Value(), 2);
    EXPECT_FLOAT_EQ(scene.v.position(), 2 * PageH);
}

// The pager alone, following a drag value set by hand.
struct FollowCase {
    const char* name;
    float drag;      // in pages
    float position;  // in pages, from page 1 of 5 (Descending)
};

class PagerFollowTest : public ::testing::TestWithParam<FollowCase> {};

// The move is 1 - (1 - d / 2)^3 of a page for a drag of d pages: half a page gives 1 - 0.75^3 =
// 0.578125, one page 0.875, and from two pages on it stays at 1. Starting at page 1 leaves a
// neighbour on both sides, so no case counts as a pull beyond an end.
TEST_P(PagerFollowTest, FollowsWithACubicEaseOutUpToOnePage) {
    const FollowCase& c = GetParam();
    SwiperTest::SwiperStage stage;
    Pager p = MakePager(stage.canvas, "pager", SwipeDirection::Vertical | SwipeDirection::Descending, {PageW, PageH});
    Engine::Rx::ReactiveProperty<float> drag(0.0f);
    p.pager->Setup(5, drag, 1);
    // The pager moves within this call; no frame runs before the position is read.
    drag.SetValue(c.drag * PageH);
    EXPECT_NEAR(p.position(), c.position * PageH, 1e-2);
    EXPECT_EQ(p.pager->OverDragVal01().Value().second, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Follow, PagerFollowTest,
    ::testing::Values(FollowCase{"Still", 0, 1}, FollowCase{"HalfAPage", 0.5f, 1 + 0.578125f},
                      FollowCase{"OnePage", 1, 1.875f}, FollowCase{"TwoPagesMakeOne", 2, 2},
                      FollowCase{"ThreePagesStillOne", 3, 2}, FollowCase{"TwoPagesBack", -2, 0},
                      FollowCase{"ATinyTravelRunsAheadOneAndAHalfTimes", 0.001f, 1.0015f}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

// Measured against a page of size 0, a travel of 120 has no finite fraction, and an infinity or
// NaN would end up in the content's position. The page must stay at 0 instead, and the pull keeps
// its direction with an amount of 0.
TEST(UniAxialCellScrollerTest, APageOfSizeZeroFollowsNothingAndReportsNoPull) {
    SwiperTest::SwiperStage stage;
    Pager p = MakePager(stage.canvas, "pager", SwipeDirection::Vertical | SwipeDirection::Ascending, {0, 0});
    Engine::Rx::ReactiveProperty<float> drag(0.0f);
    p.pager->Setup(3, drag, 1);
    drag.SetValue(120);
    EXPECT_EQ(p.position(), 0);
    EXPECT_FALSE(std::isnan(p.position()));
    const auto pull = p.pager->OverDragVal01().Value();
    EXPECT_EQ(pull.first, SwipeDirection::Down);
    EXPECT_EQ(pull.second, 0);
}

// Six frames are 0.1 s, half the slide, where OutQuad gives 1 - 0.5^2 = 0.75: the page is at -1125
// on its way to -1500. The immediate change then puts it at 0, and the following 20 frames outlast
// the old slide, so a tween still running would move the page again.
TEST(UniAxialCellScrollerTest, AnAnimatedChangeEasesOutQuadAndANewOneStopsIt) {
    SwiperTest::SwiperStage stage;
    Pager p = MakePager(stage.canvas, "pager", SwipeDirection::Horizontal | SwipeDirection::Ascending, {PageW, PageH});
    Engine::Rx::ReactiveProperty<float> drag(0.0f);
    p.pager->Setup(4, drag, 0);
    p.pager->UpdateIndex(2, false);
    // Half of 0.2 s: OutQuad has covered three quarters.
    stage.clock.AdvanceFrames(6);
    EXPECT_NEAR(p.position(), -2 * PageW * 0.75f, 0.5f);
    p.pager->UpdateIndex(0, true);
    EXPECT_EQ(p.position(), 0);
    stage.clock.AdvanceFrames(20);
    EXPECT_EQ(p.position(), 0);
    // Clamped into the pages.
    p.pager->UpdateIndex(-3, true);
    EXPECT_EQ(p.position(), 0);
    // Index 9 of four pages ends at page 3, which is -2250.
    p.pager->UpdateIndex(9, true);
    EXPECT_FLOAT_EQ(p.position(), -3 * PageW);
}

}  // namespace SwipeCellScrollerTest

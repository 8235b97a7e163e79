// The snapping scroll rect under the test clock: snap targets, easing, cancellation, Moving, the
// reload notifications and the two scopes.
#include <gtest/gtest.h>

#include <vector>

#include "LayoutGroupTestScene.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/Screen.h"

namespace LayoutGroupTest {
namespace {

using MovementType = Engine::ScrollRect::MovementType;

// A vertical list of 20 elements 200 high under a 100 top padding, in a 300 x 1000 viewport:
// element i stands at y = -100 - 200 i, so centring it puts the content at 200 i - 300.
SceneOptions SnapList(bool snap = false, MovementType movement = MovementType::Elastic) {
    // RectOffset takes left, right, top, bottom here, so the third value is the 100 of top
    // padding. With it the content is 100 + 20 * 200 = 4100 high and scrolls over 3100 in the 1000
    // viewport.
    SceneOptions options;
    options.viewport = {300, 1000};
    options.scrollRect = true;
    options.snap = snap;
    options.movement = movement;
    options.configure = [](LayoutGroup& group) { group.padding = {0, 0, 100, 0}; };
    return options;
}

// The base constructor has already built and woken the scroll object when this body runs. The cell
// size must be set before Init, which hands it to the group's Initialize.
struct SnapScene : LayoutGroupScene {
    explicit SnapScene(SceneOptions options, int count = 20, Vector2 cellSize = {300, 200})
        : LayoutGroupScene(std::move(options)) {
        data.cellSize = cellSize;
        Init(count);
    }
    // Grows as the list scrolls down: 0 shows the top, and values below 0 leave a gap above the
    // content.
    float y() const { return content->anchoredPosition().y; }
};

struct SnapTargetCase {
    const char* name;
    Vector2 viewport;
    bool horizontal;
    // Used with horizontal left false, because the scene turns the vertical flag on from
    // !horizontal. With both set true the scroll view would be horizontal only.
    bool bothFlags;
    bool reverse;
    Engine::RectOffset padding;
    Vector2 cellSize;
    // Where the content stands before the snap. In the rows with both flags x is 37, so that a
    // snap touching the wrong axis shows up.
    Vector2 start;
    Vector2 expected;
};

// Element 2 in each case; the centring offsets worked out by hand.
const SnapTargetCase SnapTargetCases[] = {
    // At y = -500, 200 high, in 1000: the content goes to 500 - 400.
    {"VerticalNormal", {300, 1000}, false, false, false, {0, 0, 100, 0}, {300, 200}, {0, 0}, {0, 100}},
    // At y = 500 from the bottom: the content goes 100 down.
    {"VerticalReverse", {300, 1000}, false, false, true, {0, 0, 0, 100}, {300, 200}, {0, 0}, {0, -100}},
    {"HorizontalNormal", {1000, 300}, true, false, false, {100, 0, 0, 0}, {200, 300}, {0, 0}, {-100, 0}},
    {"HorizontalReverse", {1000, 300}, true, false, true, {0, 100, 0, 0}, {200, 300}, {0, 0}, {100, 0}},
    // Both flags: the list lays out horizontally, the horizontal-only row (normal order) or the
    // reverse row gives the target, and only y moves: half.y - p.y = 100 + 20.
    {"BothFlagsNormal", {1000, 500}, false, true, false, {100, 0, 20, 0}, {200, 300}, {37, 55}, {37, 120}},
    {"BothFlagsReverse", {1000, 500}, false, true, true, {0, 100, 20, 0}, {200, 300}, {37, 55}, {37, 120}},
};

class SnapTargetTest : public ::testing::TestWithParam<SnapTargetCase> {};

TEST_P(SnapTargetTest, ASnapOfNoDurationCentresTheElementAtOnce) {
    const SnapTargetCase& c = GetParam();
    SceneOptions options;
    options.viewport = c.viewport;
    options.horizontal = c.horizontal;
    options.bothFlags = c.bothFlags;
    options.scrollRect = true;
    options.movement = MovementType::Unrestricted;
    // The lambda may hold the case by reference: it runs while the scene is being built, and the
    // parameter lives as long as the test.
    options.configure = [&c](LayoutGroup& group) {
        group.padding = c.padding;
        group.reverse = c.reverse;
    };
    SnapScene scene(options, 10, c.cellSize);
    // Set after Initialize and with no frame in between, so the snap starts from exactly this
    // position.
    scene.content->SetAnchoredPosition(c.start);

    // The clock is not advanced before the checks, so the call itself has to place the content and
    // set the index.
    scene.snapper->SnapMove(2, 0);

    EXPECT_EQ(scene.content->anchoredPosition(), c.expected)
        << scene.content->anchoredPosition().x << ", " << scene.content->anchoredPosition().y;
    EXPECT_EQ(scene.snapper->Index(), 2);
}

// The case name becomes the suffix of the test's name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SnapTargetTest, ::testing::ValuesIn(SnapTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutGroupScrollRectTest, ASnapEasesOutCubicOverItsDurationAndPutsTheMovementTypeBack) {
    SnapScene scene(SnapList());
    scene.snapper->SnapMove(2, 0.2f);
    // Unrestricted while it runs, so it can centre elements near the ends.
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Unrestricted);

    // OutCubic at a quarter, half and three quarters of the way: 1 - (1 - t)^3.
    for (float expected : {57.8125f, 87.5f, 98.4375f, 100.0f}) {
        // The first step already counts in full: 0.05 of 0.2 is a quarter, and 100 * (1 - 0.75^3)
        // = 57.8125. The fourth reaches the end, and the checks below expect the clean-up in that
        // same frame.
        scene.clock.Advance(0.05);
        EXPECT_NEAR(scene.y(), expected, 1e-3f);
    }
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Elastic);
    EXPECT_FALSE(scene.snapper->Moving());
    // 100 lies within the scrollable range of 0 to 3100, so the restored elastic movement has no
    // reason to pull the content away.
    scene.clock.AdvanceFrames(5);
    EXPECT_NEAR(scene.y(), 100, 1e-3f);
}

TEST(LayoutGroupScrollRectTest, ANegativeDurationPlacesTheContentAtOnce) {
    SnapScene scene(SnapList());
    // Handled like a duration of zero. Element 5 is centred at 200 * 5 - 300 = 700, and the
    // movement type must be back before the call returns.
    scene.snapper->SnapMove(5, -1);
    EXPECT_FLOAT_EQ(scene.y(), 700);
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Elastic);
}

TEST(LayoutGroupScrollRectTest, ANewSnapStopsTheRunningOne) {
    SnapScene scene(SnapList());
    // Element 8 is centred at 1300, so a position strictly between 0 and 1300 after a few frames
    // proves the snap is still under way.
    scene.snapper->SnapMove(8, 0.2f);
    scene.clock.AdvanceFrames(3);
    const float between = scene.y();
    ASSERT_GT(between, 0);
    ASSERT_LT(between, 1300);

    scene.snapper->SnapMove(5, 0.2f);
    // The first snap's scope has to close before the second's opens. Otherwise the second would
    // find Unrestricted and change nothing, and the first would then put Elastic back under the
    // running snap.
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Unrestricted);
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_NEAR(scene.y(), 700, 1e-3f);
    EXPECT_EQ(scene.snapper->Index(), 5);
    // Both scopes are closed: the type found before the first snap is back.
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Elastic);

    // One of no duration stops a running snap too.
    scene.snapper->SnapMove(8, 0.2f);
    scene.clock.Advance();
    scene.snapper->SnapMove(6, 0);
    EXPECT_FLOAT_EQ(scene.y(), 900);
    // Longer than the 0.2 of the snap to element 8: if that one were still alive, it would have
    // carried the content on to 1300 by now.
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(scene.y(), 900);
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Elastic);
}

TEST(LayoutGroupScrollRectTest, DestroyingTheComponentStopsItsSnap) {
    SnapScene scene(SnapList());
    scene.snapper->SnapMove(8, 0.2f);
    scene.clock.AdvanceFrames(2);

    Engine::Object::Destroy(scene.snapper);
    // The position is read after a frame, so that whatever the destruction leaves to that frame is
    // done before the comparison starts.
    scene.clock.Advance();
    const float stopped = scene.y();
    ASSERT_LT(stopped, 1300);
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Elastic);

    // Without limits the scroll view has nothing to pull the content back to, so movement in the
    // next half second would point to a snap still running.
    scene.scroll->SetMovementType(MovementType::Unrestricted);
    scene.clock.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(scene.y(), stopped);
}

TEST(LayoutGroupScrollRectTest, AnEngineShutdownDuringASnapEndsItQuietly) {
    // Held by pointer so that the test decides when the scene, and with it the engine's clock,
    // goes away. There is nothing to assert afterwards: the test passes if the teardown neither
    // throws nor crashes.
    auto scene = std::make_unique<SnapScene>(SnapList());
    scene->snapper->SnapMove(8, 0.2f);
    scene->clock.Advance();
    scene.reset();
}

TEST(LayoutGroupScrollRectTest, MovingLastsFromTheDragUntilTheSnapThatEndedItStops) {
    SnapScene scene(SnapList(true));
    scene.clock.AdvanceFrames(2);
    // The start snap centred element 0 at once, without touching Moving.
    ASSERT_FLOAT_EQ(scene.y(), -300);
    ASSERT_FALSE(scene.snapper->Moving());

    // This calls the drag handlers directly, without a pointer, so the content does not follow and
    // the test has to move it by hand.
    scene.SendDrag(true);
    EXPECT_TRUE(scene.snapper->Moving());
    // Dragged so that the viewport's middle (500 down) lies in element 4 (900 to 1100).
    scene.content->SetAnchoredPosition({0, 480});
    scene.clock.Advance();
    scene.SendDrag(false);
    // The middle is at 480 + 500 = 980 down the content, inside element 4. The index changes as
    // soon as the drag ends, while the content still has to travel from 480 to 500.
    EXPECT_EQ(scene.snapper->Index(), 4);
    EXPECT_TRUE(scene.snapper->Moving());

    scene.clock.AdvanceSeconds(0.1);
    EXPECT_TRUE(scene.snapper->Moving());
    // 0.25 in all, past the snap's 0.2, where the check above fell halfway through it.
    scene.clock.AdvanceSeconds(0.15);
    EXPECT_FALSE(scene.snapper->Moving());
    EXPECT_NEAR(scene.y(), 500, 1e-3f);
}

TEST(LayoutGroupScrollRectTest, ADragBeginningDuringASnapDoesNotStopIt) {
    SnapScene scene(SnapList(true));
    scene.clock.AdvanceFrames(2);
    scene.snapper->SnapMove(3, 0.2f);
    scene.clock.Advance();

    scene.SendDrag(true);
    // No drag moves are sent, so the snap alone decides where the content ends: 200 * 3 - 300 =
    // 300.
    scene.clock.AdvanceSeconds(0.25);
    EXPECT_NEAR(scene.y(), 300, 1e-3f);
    // The snap's end clears Moving even though the finger is still down.
    EXPECT_FALSE(scene.snapper->Moving());
}

TEST(LayoutGroupScrollRectTest, ADragOverShortContentDoesNotSnapAndClearsMoving) {
    // Three elements take 100 + 3 * 200 = 700, less than the viewport's 1000, so there is nothing
    // to scroll.
    SnapScene scene(SnapList(true), 3);
    scene.clock.AdvanceFrames(2);
    ASSERT_FALSE(scene.group->EffectiveScroll());
    scene.SendDrag(true);
    scene.content->SetAnchoredPosition({0, 40});
    scene.SendDrag(false);

    EXPECT_FALSE(scene.snapper->Moving());
    // Long enough for a snap to have run. The 40 stays as it is because a snap list is
    // unrestricted and has no limits to return to.
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(scene.y(), 40);
}

TEST(LayoutGroupScrollRectTest, RealDragsReachTheComponentBesideTheScrollView) {
    SceneOptions options = SnapList(true);
    options.canvas = true;
    SnapScene scene(options);
    scene.clock.AdvanceFrames(2);
    Engine::InputSimulator input(scene.clock);
    // The scroll view covers the screen's top-left 300 x 1000.
    const float top = static_cast<float>(Engine::Screen::height());

    // Screen y runs upwards, so top - 700 is a point 700 below the upper edge, inside the scroll
    // view.
    input.Down(0, {150, top - 700});
    input.Frame();
    for (float y : {650.0f, 600.0f, 550.0f}) {
        input.MoveTo(0, {150, top - y});
        input.Frame();
        // Expected from the first step of 50 on, so that one move must already be enough to begin
        // the drag.
        EXPECT_TRUE(scene.snapper->Moving());
    }
    input.Up(0);
    input.Frame();
    EXPECT_TRUE(scene.snapper->Moving());
    scene.clock.AdvanceSeconds(0.3);
    EXPECT_FALSE(scene.snapper->Moving());
    // The snap stopped the fling and centred an element.
    const float y = scene.y();
    // The element depends on where the release left the content, so the test checks that position
    // and index agree rather than naming a fixed element.
    EXPECT_NEAR(y, 200.0f * static_cast<float>(scene.snapper->Index()) - 300.0f, 1e-3f);
    scene.clock.AdvanceFrames(10);
    EXPECT_FLOAT_EQ(scene.y(), y);
}

TEST(LayoutGroupScrollRectTest, TheStartSnapWaitsForTheGroupsInitialize) {
    SceneOptions options = SnapList(true);
    // The plain scene, because SnapScene would call Init in its constructor and leave no time
    // before it to observe.
    LayoutGroupScene scene(options);
    scene.data.cellSize = {300, 200};
    scene.content->SetAnchoredPosition({0, 77});
    scene.clock.AdvanceFrames(3);
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition().y, 77);

    scene.Init(20);
    scene.clock.Advance();
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition().y, -300);
    EXPECT_EQ(scene.snapper->Index(), 0);

    // Once only.
    scene.ScrollTo({0, 640}, 5);
    // 640 centres no element (the nearest positions are 500 and 700), so a second start snap would
    // have moved the content.
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition().y, 640);
}

TEST(LayoutGroupScrollRectTest, LoopAndSnapListsScrollWithoutLimits) {
    struct Case {
        bool snap;
        bool loop;
        MovementType expected;
    };
    for (const Case& c : {Case{false, false, MovementType::Clamped}, Case{true, false, MovementType::Unrestricted},
                          Case{false, true, MovementType::Unrestricted}}) {
        SceneOptions options = SnapList(c.snap, MovementType::Clamped);
        // Replaces the padding that SnapList sets, which does not matter here since only the
        // movement type is read.
        options.configure = [&c](LayoutGroup& group) { group.loop = c.loop; };
        LayoutGroupScene scene(options);
        // Read without Init or a frame, so the type must already be changed while the scene is
        // being built.
        EXPECT_EQ(scene.scroll->movementType(), c.expected) << c.snap << c.loop;
    }
}

TEST(LayoutGroupScrollRectTest, SettingIndexSnapsThereOverAFifthOfASecond) {
    SnapScene scene(SnapList());
    scene.snapper->SetIndex(5);
    EXPECT_EQ(scene.snapper->Index(), 5);
    scene.clock.AdvanceSeconds(0.1);
    EXPECT_GT(scene.y(), 0);
    EXPECT_LT(scene.y(), 700);
    // 0.21 in all, just past the end of the snap.
    scene.clock.AdvanceSeconds(0.11);
    EXPECT_NEAR(scene.y(), 700, 1e-3f);
}

// ---- reload notifications

struct ReloadScene : LayoutGroupScene {
    // 20 elements 100 high (2000) in a 300 x 500 viewport, or fewer.
    explicit ReloadScene(int count = 20, bool loop = false, bool horizontal = false)
        : LayoutGroupScene([&] {
              // The options are built in a lambda called on the spot, because the base class needs
              // them before this constructor's body can run.
              SceneOptions options;
              options.viewport = horizontal ? Vector2(500, 300) : Vector2(300, 500);
              options.horizontal = horizontal;
              options.scrollRect = true;
              options.movement = MovementType::Unrestricted;
              options.configure = [loop](LayoutGroup& group) { group.loop = loop; };
              return options;
          }()) {
        Init(count);
        // The list starts at its top, within the threshold of an end. Subscribing only after these
        // frames keeps notifications from the start out of the counts.
        clock.AdvanceFrames(4);
        snapper->ReloadObservable().Subscribe([this](Vector2 direction) { reloads.push_back(direction); });
    }
    std::vector<Vector2> reloads;
};

TEST(LayoutGroupScrollRectTest, ReloadFiresOncePerApproachToAnEnd) {
    ReloadScene scene;
    // Content y = s shows s..s+500 of 2000: within 200 of the top for s <= 200, of the bottom for
    // s >= 1300; re-armed only once both are more than 205 away.
    const struct {
        float s;
        // The total so far, not the number fired by this step.
        std::size_t reloads;
    } steps[] = {
        {800, 0},
        {1350, 1},  // the viewport's bottom edge 150 above the content's bottom
        {1400, 1},
        {1298, 1},  // back, but not 205 away: not re-armed
        {1350, 1},
        {1290, 1},  // re-armed
        {1310, 2},
        {800, 2},
        {150, 3},
    };
    for (const auto& step : steps) {
        // The distance to the bottom is 1500 - s. 1298 leaves 202, outside the threshold but not
        // beyond 205, so 1350 stays silent; 1290 leaves 210 and re-arms, so 1310, with 190 left,
        // fires.
        scene.ScrollTo({0, step.s});
        EXPECT_EQ(scene.reloads.size(), step.reloads) << step.s;
    }
    // Scrolling down a vertical list emits (0, -1), up (0, 1).
    EXPECT_EQ(scene.reloads[0], Vector2(0, -1));
    EXPECT_EQ(scene.reloads[1], Vector2(0, -1));
    EXPECT_EQ(scene.reloads[2], Vector2(0, 1));
}

TEST(LayoutGroupScrollRectTest, ReloadOnAHorizontalListWatchesItsEnds) {
    ReloadScene scene(20, false, true);
    // 2000 wide in 500: the right end comes within 200 at x = -1300.
    scene.ScrollTo({-800, 0});
    EXPECT_TRUE(scene.reloads.empty());
    scene.ScrollTo({-1350, 0});
    // An assert rather than an expect, since the next line reads the first entry and must not run
    // on an empty vector.
    ASSERT_EQ(scene.reloads.size(), 1u);
    EXPECT_EQ(scene.reloads[0], Vector2(1, 0));
}

TEST(LayoutGroupScrollRectTest, ShortContentPulledPastTheThresholdReloadsOnce) {
    ReloadScene scene(3);
    const struct {
        float s;
        std::size_t reloads;
    } steps[] = {{-150, 0}, {-250, 1}, {-260, 1}, {-210, 1}, {-150, 1}, {-250, 2}, {250, 2}};
    // The content is 300 high in 500. Pulling it down by 250 fires once, -260 and -210 stay
    // silent, and going back to -150 re-arms it for the next pull. Pulling it up by 250 does not
    // count.
    for (const auto& step : steps) {
        scene.ScrollTo({0, step.s});
        EXPECT_EQ(scene.reloads.size(), step.reloads) << step.s;
    }
    EXPECT_EQ(scene.reloads[0], Vector2(0, 1));
}

TEST(LayoutGroupScrollRectTest, LoopListsNeverReload) {
    ReloadScene scene(20, true);
    // On a list that does not loop, 1400 would be 100 from the bottom and fire. The last two
    // positions lie far outside the 2000 of content.
    for (float s : {0.0f, 150.0f, 1400.0f, 5000.0f, -3000.0f}) scene.ScrollTo({0, s});
    EXPECT_TRUE(scene.reloads.empty());
}

// ---- scopes

TEST(LayoutGroupScrollRectTest, TheUnrestrictedScopePutsBackTheTypeItFound) {
    for (MovementType found : {MovementType::Elastic, MovementType::Clamped}) {
        SnapScene scene(SnapList(false, found));
        {
            auto scope = scene.snapper->UnrestrictedScrollScope();
            EXPECT_EQ(scene.scroll->movementType(), MovementType::Unrestricted);
            scope.Dispose();
            EXPECT_EQ(scene.scroll->movementType(), found);
            // Set by hand so that a second Dispose that restored the type again would be noticed:
            // a scope may act only once.
            scene.scroll->SetMovementType(MovementType::Unrestricted);
            scope.Dispose();
            EXPECT_EQ(scene.scroll->movementType(), MovementType::Unrestricted);
        }
        // The next scope must open on the found type again. It is closed by its destructor alone,
        // without Dispose.
        scene.scroll->SetMovementType(found);
        { auto scope = scene.snapper->UnrestrictedScrollScope(); }
        EXPECT_EQ(scene.scroll->movementType(), found);
    }

    // Already unrestricted: a scope that changes nothing.
    SnapScene scene(SnapList(false, MovementType::Unrestricted));
    auto scope = scene.snapper->UnrestrictedScrollScope();
    // Changed while the scope is open: Dispose must leave this alone, because the scope found
    // Unrestricted and has nothing to put back.
    scene.scroll->SetMovementType(MovementType::Elastic);
    scope.Dispose();
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Elastic);
}

TEST(LayoutGroupScrollRectTest, ThePauseScopeDisablesTheScrollViewUntilDisposed) {
    SnapScene scene(SnapList());
    auto scope = scene.snapper->PauseScrollScope();
    EXPECT_FALSE(scene.scroll->enabled());
    // Moving hands over the duty to re-enable the scroll view, so disposing the emptied scope does
    // nothing and only the new owner ends the pause.
    auto moved = std::move(scope);
    scope.Dispose();
    EXPECT_FALSE(scene.scroll->enabled());
    moved.Dispose();
    EXPECT_TRUE(scene.scroll->enabled());

    // The plain switches do the same without a scope object, so the caller has to pair each true
    // with a false.
    scene.snapper->PauseScroll(true);
    EXPECT_FALSE(scene.scroll->enabled());
    scene.snapper->PauseScroll(false);
    EXPECT_TRUE(scene.scroll->enabled());
    scene.snapper->UnrestrictedScroll(true);
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Unrestricted);
    scene.snapper->UnrestrictedScroll(false);
    EXPECT_EQ(scene.scroll->movementType(), MovementType::Elastic);
}

TEST(LayoutGroupScrollRectTest, AScopeOutlivingTheScrollViewDoesNothing) {
    auto scene = std::make_unique<SnapScene>(SnapList());
    auto unrestricted = scene->snapper->UnrestrictedScrollScope();
    auto paused = scene->snapper->PauseScrollScope();
    // Takes the scroll view and the snapping component with it while both scopes are still open,
    // so their Dispose has to cope with a target that is gone.
    Engine::Object::DestroyImmediate(scene->scrollObject);
    unrestricted.Dispose();
    paused.Dispose();
    scene.reset();
}

TEST(LayoutGroupScrollRectTest, ResetScrollPositionGoesToTheTopOrTheRightEnd) {
    SnapScene vertical(SnapList(false, MovementType::Unrestricted));
    vertical.ScrollTo({0, 700});
    // Checked without running a frame, so the call has to move the content itself.
    vertical.snapper->ResetScrollPosition();
    EXPECT_NEAR(vertical.y(), 0, 1e-3f);
}

TEST(LayoutGroupScrollRectTest, ResetScrollPositionOfAHorizontalListGoesToItsRightEnd) {
    ReloadScene horizontal(20, false, true);
    // The right end, not the left where the list starts: x becomes 500 - 2000 = -1500.
    horizontal.snapper->ResetScrollPosition();
    // 2000 wide in 500.
    EXPECT_NEAR(horizontal.content->anchoredPosition().x, -1500, 1e-3f);
}

}  // namespace
}  // namespace LayoutGroupTest

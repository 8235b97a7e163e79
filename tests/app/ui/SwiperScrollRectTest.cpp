#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SwiperTestScene.h"
#include "app/ui/scroll/SingleTouchScrollRect.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperItem.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "engine/input/Input.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using Tamsine::SingleTouchScrollRect;
using Tamsine::SwiperButton;
using Tamsine::SwiperItem;
using Tamsine::SwiperScrollRect;

namespace SwiperScrollRectTest {

using SwiperTest::P;
using SwiperTest::RT;
using SwiperTest::Vector2;

// A reorderable list under a view at (0, 200) on the screen, 100-unit items named 0, 1, … laid
// out by a layout group, each with a 100 x 100 handle at its start. Vertical lists run down the
// view (750 x 800 by default); horizontal ones along it (items 100 wide).
struct ListScene : SwiperTest::SwiperStage {
    struct Options {
        bool horizontal = false;
        int count = 8;
        Vector2 view{750, 800};
        // The scroll view's own axes; by default only the list's.
        bool bothAxes = false;
        // Items are sized only after they took their size, as before a first layout.
        bool sizedLate = false;
    };

    ListScene() : ListScene(Options{}) {}
    explicit ListScene(Options o) : options(o) {
        view = MakeRect("list", canvas, 0, 200, o.view.x, o.view.y, true);
        view->gameObject()->SetActive(false);
        scroll = view->gameObject()->AddComponent<SwiperScrollRect>();
        scroll->SetHorizontal(o.horizontal || o.bothAxes);
        scroll->SetVertical(!o.horizontal || o.bothAxes);
        const float length = 100.0f * static_cast<float>(o.count);
        content = o.horizontal ? MakeRect("content", view, 0, 0, length, 100) : MakeRect("content", view, 0, 0, o.view.x, length);
        Engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (o.horizontal)
            group = content->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
        else
            group = content->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        for (int i = 0; i < o.count; ++i) {
            const float at = 100.0f * static_cast<float>(i);
            Engine::RectTransform* itemRect = o.horizontal ? MakeRect(std::to_string(i), content, at, 0, 100, 100, true)
                                                           : MakeRect(std::to_string(i), content, 0, at, o.view.x, 100, true);
            if (o.sizedLate) {
                late.emplace_back(itemRect, itemRect->sizeDelta());
                itemRect->SetSizeDelta({0, 0});
            }
            auto* item = itemRect->gameObject()->AddComponent<SwiperItem>();
            item->isHorizontal = o.horizontal;
            Engine::RectTransform* handle = MakeRect("handle", itemRect, 0, 0, 100, 100, true);
            item->button = handle->gameObject()->AddComponent<SwiperButton>();
            items.push_back(item);
        }
        scroll->SetContent(content);
        scroll->ChangeSiblingIndexObs().Subscribe([this](std::pair<int, int> m) { moves.push_back(m); });
        view->gameObject()->SetActive(true);
        for (auto& [rect, size] : late) rect->SetSizeDelta(size);
        clock.AdvanceFrames(2);
    }

    // The screen point (top-left, y down) at the middle of item i's handle as laid out at rest.
    Vector2 Handle(int i) const {
        const float at = 100.0f * static_cast<float>(i) + 50;
        return options.horizontal ? Vector2{at, 250} : Vector2{50, 200 + at};
    }
    // Down on the handle, then moves of 20 units a frame along the list's axis (y down on the
    // screen) until `travel` is covered; the finger stays down.
    void Hold(int i, float travel, int pointerId = 0) {
        Vector2 at = Handle(i);
        input.Down(pointerId, P(at.x, at.y));
        input.Frame();
        const float step = travel < 0 ? -20.0f : 20.0f;
        for (float done = 0; done * step < travel * step;) {
            done += step;
            if ((step > 0 && done > travel) || (step < 0 && done < travel)) done = travel;
            const Vector2 to = options.horizontal ? Vector2{at.x + done, at.y} : Vector2{at.x, at.y + done};
            input.MoveTo(pointerId, P(to.x, to.y));
            input.Frame();
        }
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < content->childCount(); ++i) names.push_back(content->GetChild(i)->gameObject()->name());
        return names;
    }

    Options options;
    Engine::RectTransform* view = nullptr;
    Engine::RectTransform* content = nullptr;
    SwiperScrollRect* scroll = nullptr;
    std::vector<SwiperItem*> items;
    std::vector<std::pair<int, int>> moves;

private:
    std::vector<std::pair<Engine::RectTransform*, Vector2>> late;
};

using Moves = std::vector<std::pair<int, int>>;
using Names = std::vector<std::string>;

TEST(SwiperScrollRectTest, DraggingThreePlacesDownMovesOnePlaceAtATimeBehindAPlaceholder) {
    ListScene scene;
    std::vector<bool> busy;
    scene.scroll->IsSwipeProcessing().Subscribe([&](bool b) { busy.push_back(b); });
    scene.Hold(2, 300);

    EXPECT_EQ(scene.moves, (Moves{{2, 3}, {3, 4}, {4, 5}}));
    SwiperItem* dragged = scene.items[2];
    EXPECT_TRUE(dragged->IsDragging());
    // The item floats in the view above the list; the gap's placeholder went along.
    EXPECT_EQ(dragged->transform()->parent(), scene.view);
    EXPECT_EQ(scene.Order(), (Names{"0", "1", "3", "4", "5", "DummyItem", "6", "7"}));
    EXPECT_NEAR(RT(dragged->gameObject())->localPosition().y, -200.0f - 280.0f, 1e-3);
    EXPECT_EQ(scene.scroll->CurrentSiblingIndex().Value(), 5);

    scene.input.Up(0);
    scene.input.Frame();
    EXPECT_FALSE(dragged->IsDragging());
    EXPECT_EQ(dragged->transform()->parent(), scene.content);
    EXPECT_EQ(scene.Order(), (Names{"0", "1", "3", "4", "5", "2", "6", "7"}));
    EXPECT_EQ(busy, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(SwiperButton::AnyDragging(), false);
    // Laid out in its new place.
    scene.clock.Advance();
    EXPECT_NEAR(RT(dragged->gameObject())->anchoredPosition().y, -500, 1e-3);
}

struct StepCase {
    const char* name;
    bool horizontal;
    int item;
    float travel;
    int locked;  // -1: none
    Moves moves;
    Names order;
};

class SwiperStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SwiperStepTest, StepsStopAtALockedItemAndAtTheEnds) {
    const StepCase& c = GetParam();
    ListScene::Options options;
    options.horizontal = c.horizontal;
    options.view = c.horizontal ? Vector2{750, 100} : Vector2{750, 800};
    options.count = c.horizontal ? 6 : 8;
    ListScene scene(options);
    if (c.locked >= 0) scene.items[static_cast<std::size_t>(c.locked)]->isLock = true;
    scene.Hold(c.item, c.travel);
    scene.input.Up(0);
    scene.input.Frame();
    EXPECT_EQ(scene.moves, c.moves);
    EXPECT_EQ(scene.Order(), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SwiperStepTest,
    ::testing::Values(
        StepCase{"LockedTargetStopsBeforeIt", false, 2, 300, 5, {{2, 3}, {3, 4}}, {"0", "1", "3", "4", "2", "5", "6", "7"}},
        StepCase{"UpPastTheTopStopsAtZero", false, 2, -500, -1, {{2, 1}, {1, 0}}, {"2", "0", "1", "3", "4", "5", "6", "7"}},
        StepCase{"UnderHalfAPlaceStays", false, 2, 60, -1, {}, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        StepCase{"SidewaysAlongARow", true, 1, 220, -1, {{1, 2}, {2, 3}}, {"0", "2", "3", "1", "4", "5"}},
        StepCase{"SidewaysLockedTarget", true, 1, 220, 3, {{1, 2}}, {"0", "2", "1", "3", "4", "5"}},
        // Only the target place is checked: a locked item passed over on the way moves aside.
        StepCase{"OverALockedItemInOneStep", false, 2, 200, 3, {{2, 3}, {3, 4}}, {"0", "1", "3", "4", "2", "5", "6", "7"}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(SwiperScrollRectTest, AnItemThatTookNoLengthMovesNowhere) {
    ListScene::Options options;
    options.sizedLate = true;
    ListScene scene(options);
    ASSERT_EQ(scene.items[2]->size().y, 0);
    scene.Hold(2, 300);
    EXPECT_TRUE(scene.items[2]->IsDragging());
    scene.input.Up(0);
    scene.input.Frame();
    EXPECT_TRUE(scene.moves.empty());
    EXPECT_EQ(scene.Order(), (Names{"0", "1", "2", "3", "4", "5", "6", "7"}));
}

TEST(SwiperScrollRectTest, ASecondFingerNeitherTakesOverNorStartsAnotherDrag) {
    ListScene scene;
    scene.Hold(2, 100);
    ASSERT_TRUE(scene.items[2]->IsDragging());
    // A second finger on another handle, and one on the dragged item's own handle.
    const Vector2 other = scene.Handle(6);
    scene.input.Down(1, P(other.x, other.y));
    scene.input.Frame();
    for (int i = 1; i <= 5; ++i) {
        scene.input.MoveTo(1, P(other.x, other.y - 40.0f * static_cast<float>(i)));
        scene.input.Frame();
    }
    EXPECT_FALSE(scene.items[6]->IsDragging());
    EXPECT_EQ(scene.items[2]->pointerId(), 0);
    EXPECT_EQ(scene.moves, (Moves{{2, 3}}));
    scene.input.Up(1);
    scene.input.Frame();
    scene.input.Up(0);
    scene.input.Frame();
    EXPECT_EQ(scene.Order(), (Names{"0", "1", "3", "2", "4", "5", "6", "7"}));
}

struct LossCase {
    const char* name;
    bool destroyItem;  // else the handle is switched off
    Names order;       // after the loss
    int nextHandle;    // where item 4 now is
};

class SwiperLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(SwiperLossTest, AHandleThatGoesAwayDuringItsDragLetsLaterDragsBegin) {
    ListScene scene;
    scene.Hold(2, 100);
    ASSERT_TRUE(SwiperButton::AnyDragging());
    if (GetParam().destroyItem)
        Engine::Object::Destroy(scene.items[2]->gameObject());
    else
        scene.items[2]->button->gameObject()->SetActive(false);
    scene.clock.Advance();
    EXPECT_FALSE(SwiperButton::AnyDragging());
    scene.input.Up(0);
    scene.input.Frame();
    // The gap closes, a disabled handle's item is dropped where it was, the list is not busy.
    EXPECT_FALSE(scene.scroll->IsSwipeProcessing().Value());
    EXPECT_EQ(scene.Order(), GetParam().order);
    scene.moves.clear();
    scene.clock.Advance();

    scene.Hold(GetParam().nextHandle, -100);
    EXPECT_TRUE(scene.items[4]->IsDragging());
    scene.input.Up(0);
    scene.input.Frame();
    EXPECT_FALSE(scene.moves.empty());
    EXPECT_FALSE(SwiperButton::AnyDragging());
}

INSTANTIATE_TEST_SUITE_P(Loss, SwiperLossTest,
                         ::testing::Values(LossCase{"ItemDestroyed", true, {"0", "1", "3", "4", "5", "6", "7"}, 3},
                                           LossCase{"HandleDisabled", false, {"0", "1", "3", "2", "4", "5", "6", "7"}, 4}),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    bool horizontal;
    bool bothAxes;
    Vector2 to;  // where the finger goes (screen, y down)
    Vector2 velocity;
};

class SwiperEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// Twelve items in a view at (0, 200) 750 x 400 (or 400 x 100 for the row), scrolled to the middle.
TEST_P(SwiperEdgeTest, AFingerBeyondTheViewSetsTheContentMoving) {
    const EdgeCase& c = GetParam();
    ListScene::Options options;
    options.horizontal = c.horizontal;
    options.bothAxes = c.bothAxes;
    options.count = 12;
    options.view = c.horizontal ? Vector2{400, 100} : Vector2{750, 400};
    ListScene scene(options);
    // Item 3 at rest, the content already scrolled by 100 towards the end.
    scene.content->SetAnchoredPosition(c.horizontal ? Vector2{-100, 0} : Vector2{0, 100});
    scene.clock.Advance();
    std::vector<Vector2> seen;
    for (SwiperItem* item : scene.items)
        item->DragObservable().Subscribe([&](const Engine::PointerEventData&) { seen.push_back(scene.scroll->velocity()); });
    const Vector2 from = c.horizontal ? Vector2{350, 250} : Vector2{50, 350};
    scene.input.Down(0, P(from.x, from.y));
    scene.input.Frame();
    for (int i = 1; i <= 4; ++i) {
        const Vector2 at = from + (c.to - from) * (static_cast<float>(i) / 4.0f);
        scene.input.MoveTo(0, P(at.x, at.y));
        scene.input.Frame();
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back().x, c.velocity.x);
    EXPECT_FLOAT_EQ(seen.back().y, c.velocity.y);
    scene.input.Up(0);
    scene.input.Frame();
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SwiperEdgeTest,
    ::testing::Values(EdgeCase{"AboveTheTop", false, false, {50, 150}, {-1000, -1000}},
                      EdgeCase{"BelowTheBottom", false, false, {50, 630}, {600, 600}},
                      EdgeCase{"InsideTheView", false, false, {50, 500}, {0, 0}},
                      EdgeCase{"BeyondTheRightEdge", true, false, {440, 250}, {-800, -800}},
                      EdgeCase{"BeyondTheLeftEdge", true, false, {-25, 250}, {500, 500}},
                      EdgeCase{"BothAxesNeverScrollByThemselves", false, true, {50, 150}, {0, 0}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(SwiperScrollRectTest, AContentResizeRebindsTheItems) {
    ListScene scene;
    // A new item added by the owner: the content grows, and the next frame binds it.
    Engine::RectTransform* added = scene.MakeRect("8", scene.content, 0, 800, 750, 100, true);
    auto* item = added->gameObject()->AddComponent<SwiperItem>();
    item->button = scene.MakeRect("handle", added, 0, 0, 100, 100, true)->gameObject()->AddComponent<SwiperButton>();
    scene.content->SetSizeDelta({750, 900});
    scene.clock.Advance();
    scene.Hold(8, -100);
    scene.input.Up(0);
    scene.input.Frame();
    EXPECT_EQ(scene.moves, (Moves{{8, 7}}));
}

TEST(SwiperButtonTest, HoldingTheHandleGivesOneTapPerPress) {
    ListScene scene;
    auto& vibrator = Engine::Platform::Vibrator::Instance();
    const Vector2 at = scene.Handle(1);
    scene.input.Press(P(at.x, at.y));
    scene.clock.AdvanceSeconds(0.15);
    EXPECT_TRUE(vibrator.Durations().empty());
    scene.clock.AdvanceSeconds(1.0);
    EXPECT_EQ(vibrator.Durations().size(), 1u);
    scene.input.Release();
    // A short press is not felt; the next long one is.
    scene.input.Press(P(at.x, at.y));
    scene.clock.AdvanceSeconds(0.1);
    scene.input.Release();
    scene.clock.AdvanceSeconds(0.5);
    EXPECT_EQ(vibrator.Durations().size(), 1u);
    scene.input.Press(P(at.x, at.y));
    scene.clock.AdvanceSeconds(0.3);
    scene.input.Release();
    EXPECT_EQ(vibrator.Durations().size(), 2u);
    // The user's setting off: nothing.
    Tamsine::Vibration::SetIsPlay(false);
    scene.input.Press(P(at.x, at.y));
    scene.clock.AdvanceSeconds(0.3);
    scene.input.Release();
    Tamsine::Vibration::SetIsPlay(true);
    EXPECT_EQ(vibrator.Durations().size(), 2u);
}

// A 400 x 400 view at the screen's top-left over a 400 x 2000 content.
struct TouchScene : SwiperTest::SwiperStage {
    TouchScene() {
        Engine::RectTransform* view = MakeRect("view", canvas, 0, 0, 400, 400, true);
        scroll = view->gameObject()->AddComponent<SingleTouchScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        content = MakeRect("content", view, 0, 0, 400, 2000);
        scroll->SetContent(content);
        clock.AdvanceFrames(2);
    }
    float offset() const { return content->anchoredPosition().y; }

    SingleTouchScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
};

TEST(SingleTouchScrollRectTest, WithTwoFingersDownOnlyTheFirstDragMovesTheContent) {
    TouchScene scene;
    scene.input.Down(0, P(100, 300));
    scene.input.Frame();
    scene.input.MoveTo(0, P(100, 280));
    scene.input.Frame();
    scene.input.MoveTo(0, P(100, 250));
    scene.input.Frame();
    EXPECT_EQ(scene.scroll->pointerId(), 0);
    const float afterFirst = scene.offset();
    EXPECT_GT(afterFirst, 0);

    // The second finger goes down and drags the other way while the first holds still.
    scene.input.Down(1, P(300, 100));
    scene.input.Frame();
    ASSERT_EQ(Engine::Input::touchCount(), 2);
    for (float y : {150.0f, 200.0f, 250.0f}) {
        scene.input.MoveTo(1, P(300, y));
        scene.input.Frame();
    }
    EXPECT_EQ(scene.scroll->pointerId(), 0);
    EXPECT_FLOAT_EQ(scene.offset(), afterFirst);
    // The first finger goes on moving the content.
    scene.input.MoveTo(0, P(100, 200));
    scene.input.Frame();
    EXPECT_NEAR(scene.offset(), afterFirst + 50, 1e-3);

    // Its end frees the view; the second finger's moves still do nothing, its drag never began.
    scene.input.Up(0);
    scene.input.Frame();
    EXPECT_EQ(scene.scroll->pointerId(), SingleTouchScrollRect::NoPointer);
    const float released = scene.offset();
    scene.input.MoveTo(1, P(300, 350));
    scene.input.Frame();
    EXPECT_FLOAT_EQ(scene.offset(), released);
    scene.input.Up(1);
    scene.input.Frame();

    // One finger alone drags as usual (from where its drag began, 20 units in).
    scene.input.Drag(P(100, 300), P(100, 200), 5, 2);
    EXPECT_NEAR(scene.offset(), released + 80, 1e-3);
}

}  // namespace SwiperScrollRectTest

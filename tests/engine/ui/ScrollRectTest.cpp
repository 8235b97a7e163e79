#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EventTestScene.h"
#include "UiTestSupport.h"
#include "engine/core/Mathf.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using namespace EventTest;
using UiTest::RT;

namespace {

// A 400 x 400 view over the screen square (0, 0)-(400, 400) scrolling a content hung from its top
// edge, `contentHeight` high. The content's anchored y is the scroll offset: 0 shows the top,
// contentHeight - 400 the bottom.
template <class ScrollType = ScrollRect>
struct ScrollScene : EventScene {
    explicit ScrollScene(float contentHeight, float contentWidth = 400) {
        Image* view = MakeImage("view", root(), {0, 0, 400, 400});
        scroll = view->gameObject()->AddComponent<ScrollType>();
        GameObject* contentObject = GameObject::CreateUI("content", view->transform());
        content = RT(contentObject);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({contentWidth, contentHeight});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->onValueChanged().AddListener([this](Vector2 v) { changes.push_back(v); });
    }
    float offset() const { return content->anchoredPosition().y; }
    void SetOffset(float y) { content->SetAnchoredPosition({content->anchoredPosition().x, y}); }

    ScrollType* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> changes;
};

// One step of the critically damped spring the elastic return uses (no speed limit).
float SpringStep(float current, float target, float& velocity, float smoothTime, float dt) {
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace

TEST(ScrollRectTest, DragMovesTheContentWithThePointer) {
    TestClock clock;
    ScrollScene<> scene(2000);
    InputSimulator input(clock);

    input.Down(0, {200, 100});
    input.Frame();
    // The drag starts where the pointer passed the threshold and follows it from there.
    for (float y : {150.0f, 200.0f, 260.0f}) {
        input.MoveTo(0, {200, y});
        input.Frame();
    }
    EXPECT_FLOAT_EQ(scene.offset(), 110);
    input.Up(0);
    input.Frame();
    EXPECT_GT(scene.offset(), 110);
}

TEST(ScrollRectTest, ElasticDragPastAnEdgeMeetsResistance) {
    TestClock clock;
    ScrollScene<> scene(2000);
    InputSimulator input(clock);

    // 100 px past the top: the content follows by the rubber band's share only.
    input.Down(0, {200, 300});
    input.Frame();
    input.MoveTo(0, {200, 250});
    input.Frame();
    input.MoveTo(0, {200, 150});
    input.Frame();

    const float rubber = (1.0f - 1.0f / (100.0f * 0.55f / 400.0f + 1.0f)) * 400.0f;
    EXPECT_NEAR(scene.offset(), -rubber, 1e-3f);
    input.Up(0);
    input.Frame();
}

TEST(ScrollRectTest, UnrestrictedDragFollowsThePointerPastTheEdge) {
    TestClock clock;
    ScrollScene<> scene(2000);
    scene.scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    InputSimulator input(clock);

    input.Down(0, {200, 300});
    input.Frame();
    input.MoveTo(0, {200, 250});
    input.Frame();
    input.MoveTo(0, {200, 150});
    input.Frame();

    EXPECT_FLOAT_EQ(scene.offset(), -100);
}

TEST(ScrollRectTest, FlingKeepsMovingAndDecelerates) {
    TestClock clock;
    ScrollScene<> scene(10000);
    InputSimulator input(clock);

    input.Drag({200, 100}, {200, 300}, 4);
    ASSERT_GT(scene.scroll->velocity().y, 100.0f);

    const float rate = scene.scroll->decelerationRate();
    int frames = 0;
    while (scene.scroll->velocity().y != 0 && frames < 1000) {
        const float offset = scene.offset();
        const float velocity = scene.scroll->velocity().y;
        clock.Advance();
        const float dt = Time::unscaledDeltaTime();
        float expectedVelocity = velocity * std::pow(rate, dt);
        if (std::fabs(expectedVelocity) < 1) expectedVelocity = 0;
        ASSERT_FLOAT_EQ(scene.scroll->velocity().y, expectedVelocity) << "frame " << frames;
        ASSERT_NEAR(scene.offset(), offset + expectedVelocity * dt, 1e-3f) << "frame " << frames;
        ++frames;
    }
    // From about 1250 units per second down to 1 at 0.135 per second takes about 3.6 seconds.
    EXPECT_GT(frames, 180);
    EXPECT_LT(frames, 300);
    const float rest = scene.offset();
    clock.AdvanceFrames(10);
    EXPECT_EQ(scene.offset(), rest);
}

TEST(ScrollRectTest, FlingPastTheEndSpringsBack) {
    TestClock clock;
    ScrollScene<> scene(1000);
    scene.SetOffset(500);
    clock.Advance();
    InputSimulator input(clock);

    input.Drag({200, 100}, {200, 300}, 4);
    // Released beyond the end (600).
    const float released = scene.offset();
    ASSERT_GT(released, 600.0f);

    const float smoothTime = scene.scroll->elasticity();
    float highest = released;
    int frames = 0;
    // Settled: back within the range's tolerance and at rest.
    while ((std::fabs(scene.offset() - 600.0f) > 0.001f || scene.scroll->velocity().y != 0) && frames < 600) {
        const float offset = scene.offset();
        float velocity = scene.scroll->velocity().y;
        clock.Advance();
        float expected = SpringStep(offset, 600.0f, velocity, smoothTime, Time::unscaledDeltaTime());
        if (std::fabs(velocity) < 1) velocity = 0;
        ASSERT_NEAR(scene.offset(), expected, 1e-2f) << "frame " << frames;
        ASSERT_NEAR(scene.scroll->velocity().y, velocity, 1e-2f) << "frame " << frames;
        highest = std::max(highest, scene.offset());
        ++frames;
    }
    // It kept going a little, turned and came back; the last stretch creeps in at rest speed.
    EXPECT_GT(highest, released);
    EXPECT_LT(frames, 240);
    EXPECT_NEAR(scene.offset(), 600.0f, 1e-3f);
    EXPECT_NEAR(scene.scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
}

TEST(ScrollRectTest, ClampedNeverLeavesTheRange) {
    TestClock clock;
    ScrollScene<> scene(1000);
    scene.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    InputSimulator input(clock);
    std::vector<float> offsets;
    scene.scroll->onValueChanged().AddListener([&](Vector2) { offsets.push_back(scene.offset()); });

    input.Drag({200, 300}, {200, 100}, 4);  // down, past the top
    EXPECT_EQ(scene.offset(), 0);
    input.Drag({200, 0}, {200, 390}, 3);  // a fast fling up, past the end
    clock.AdvanceSeconds(3);

    ASSERT_FALSE(offsets.empty());
    for (float offset : offsets) {
        EXPECT_GE(offset, 0.0f);
        EXPECT_LE(offset, 600.0f);
    }
    EXPECT_EQ(scene.offset(), 600);
}

TEST(ScrollRectTest, NormalizedPositionRoundTrips) {
    TestClock clock;
    ScrollScene<> scene(1000, 1200);

    scene.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scene.offset(), 450, 1e-3f);
    EXPECT_NEAR(scene.scroll->verticalNormalizedPosition(), 0.25f, 1e-6f);

    scene.scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(scene.content->anchoredPosition().x, -800, 1e-3f);
    scene.scroll->SetNormalizedPosition({0.5f, 1});
    EXPECT_NEAR(scene.content->anchoredPosition().x, -400, 1e-3f);
    EXPECT_NEAR(scene.offset(), 0, 1e-3f);
    const Vector2 read = scene.scroll->normalizedPosition();
    EXPECT_NEAR(read.x, 0.5f, 1e-6f);
    EXPECT_NEAR(read.y, 1.0f, 1e-6f);
}

TEST(ScrollRectTest, ContentSmallerThanTheViewReadsByItsSide) {
    TestClock clock;
    ScrollScene<> scene(300);

    EXPECT_EQ(scene.scroll->verticalNormalizedPosition(), 0);
    scene.SetOffset(200);
    EXPECT_EQ(scene.scroll->verticalNormalizedPosition(), 0);
    // Pulled down below the view's bottom edge it reads 1.
    scene.SetOffset(-200);
    EXPECT_EQ(scene.scroll->verticalNormalizedPosition(), 1);
    // And springs back to the top.
    clock.AdvanceSeconds(3);
    EXPECT_NEAR(scene.offset(), 0, 1e-3f);
}

TEST(ScrollRectTest, OnValueChangedFiresOnMovesOnly) {
    TestClock clock;
    ScrollScene<> scene(1000);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(scene.changes.empty());

    scene.SetOffset(300);
    clock.Advance();
    ASSERT_EQ(scene.changes.size(), 1u);
    EXPECT_NEAR(scene.changes[0].y, 0.5f, 1e-6f);
    clock.AdvanceFrames(3);
    EXPECT_EQ(scene.changes.size(), 1u);
}

TEST(ScrollRectTest, StopMovementEndsTheInertia) {
    TestClock clock;
    ScrollScene<> scene(10000);
    InputSimulator input(clock);
    input.Drag({200, 100}, {200, 300}, 4);
    ASSERT_NE(scene.scroll->velocity().y, 0);

    scene.scroll->StopMovement();
    const float stopped = scene.offset();
    clock.AdvanceFrames(5);

    EXPECT_EQ(scene.offset(), stopped);
}

TEST(ScrollRectTest, PressCatchesAMovingContent) {
    TestClock clock;
    ScrollScene<> scene(10000);
    InputSimulator input(clock);
    input.Drag({200, 100}, {200, 300}, 4);
    clock.AdvanceFrames(5);

    input.Press({200, 200});
    const float caught = scene.offset();
    clock.AdvanceFrames(5);
    EXPECT_EQ(scene.offset(), caught);
    input.Release();
}

TEST(ScrollRectTest, WithoutInertiaTheContentStopsOnRelease) {
    TestClock clock;
    ScrollScene<> scene(10000);
    scene.scroll->SetInertia(false);
    InputSimulator input(clock);

    input.Drag({200, 100}, {200, 300}, 4);
    const float released = scene.offset();
    clock.AdvanceFrames(5);

    EXPECT_EQ(scene.offset(), released);
}

TEST(ScrollRectTest, VerticalOnlyKeepsTheContentsX) {
    TestClock clock;
    ScrollScene<> scene(2000, 2000);
    scene.scroll->SetHorizontal(false);
    InputSimulator input(clock);

    input.Down(0, {300, 100});
    input.Frame();
    input.MoveTo(0, {300, 200});
    input.Frame();
    input.MoveTo(0, {100, 300});
    input.Frame();

    EXPECT_EQ(scene.content->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(scene.offset(), 100);
}

TEST(ScrollRectTest, WheelScrollsBySensitivity) {
    TestClock clock;
    ScrollScene<> scene(2000);
    scene.scroll->SetScrollSensitivity(10);
    InputSimulator input(clock);

    InputEvents::MouseMove({200, 200});
    input.Frame();
    InputEvents::Scroll({0, -3});
    input.Frame();

    EXPECT_FLOAT_EQ(scene.offset(), 30);
}

namespace {

// Follows only the finger that started the drag, as list screens do with several fingers.
class SingleTouchScrollRect : public ScrollRect {
public:
    int pointerId = -1;
    int lateUpdates = 0;

    void OnBeginDrag(PointerEventData& e) override {
        if (pointerId != -1) return;
        pointerId = e.pointerId();
        ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        if (e.pointerId() == pointerId) ScrollRect::OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (e.pointerId() != pointerId) return;
        pointerId = -1;
        ScrollRect::OnEndDrag(e);
    }

protected:
    void LateUpdate() override {
        ++lateUpdates;
        ScrollRect::LateUpdate();
    }
};

}  // namespace

TEST(ScrollRectTest, SubclassesCanFilterTheDragHandlers) {
    TestClock clock;
    ScrollScene<SingleTouchScrollRect> scene(5000);
    scene.scroll->SetInertia(false);
    InputSimulator input(clock);

    // Finger 0 drags up 100 past the threshold; finger 1 drags down at the same time.
    input.Drag({{0, {100, 100}, {100, 250}}, {1, {300, 300}, {300, 100}}}, 3);

    EXPECT_FLOAT_EQ(scene.offset(), 100);
    EXPECT_EQ(scene.scroll->pointerId, -1);
    EXPECT_GT(scene.scroll->lateUpdates, 0);
}

TEST(ScrollRectTest, DragBeginAndEndReachEveryComponentOfTheScrollView) {
    TestClock clock;
    ScrollScene<> scene(2000);
    auto* probe = scene.scroll->gameObject()->AddComponent<EventProbe>();
    InputSimulator input(clock);

    input.Drag({200, 100}, {200, 300}, 4);

    EXPECT_EQ(probe->Count("begindrag"), 1);
    EXPECT_EQ(probe->Count("enddrag"), 1);
    // The scroll view itself still took the drag.
    EXPECT_GT(scene.offset(), 0);
}

TEST(ScrollRectTest, TheMovementTypeCanChangeWhileTheContentIsPastAnEdge) {
    TestClock clock;
    ScrollScene<> scene(2000);
    scene.scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scene.SetOffset(-300);
    clock.AdvanceFrames(10);
    EXPECT_FLOAT_EQ(scene.offset(), -300);

    // Clamped puts it back into range on the next frame; elastic springs back over time.
    scene.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    clock.Advance();
    EXPECT_NEAR(scene.offset(), 0, 1e-3f);

    scene.scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scene.SetOffset(-300);
    clock.Advance();
    scene.scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    clock.Advance();
    EXPECT_GT(scene.offset(), -300);
    EXPECT_LT(scene.offset(), 0);
    clock.AdvanceSeconds(3);
    EXPECT_NEAR(scene.offset(), 0, 0.01f);
}

TEST(ScrollRectTest, AMoveMadeLaterInTheFrameIsRaisedInThatFrame) {
    TestClock clock;
    ScrollScene<> scene(1000);
    clock.AdvanceFrames(3);
    ASSERT_TRUE(scene.changes.empty());

    // Tweens and animators run after the late updates.
    float moveTo = 300;
    bool move = false;
    auto mover = PlayerLoop::Register(FramePhase::Animation, [&] {
        if (!move) return;
        scene.SetOffset(moveTo);
        move = false;
    });
    move = true;
    clock.Advance();
    ASSERT_EQ(scene.changes.size(), 1u);
    EXPECT_NEAR(scene.changes[0].y, 0.5f, 1e-6f);

    // Nothing more next frame: the move was taken once.
    clock.Advance();
    EXPECT_EQ(scene.changes.size(), 1u);
}

TEST(ScrollRectTest, AMoveMadeByAValueChangedListenerIsRaisedToo) {
    TestClock clock;
    ScrollScene<> scene(1000);
    clock.AdvanceFrames(3);
    bool corrected = false;
    scene.scroll->onValueChanged().AddListener([&](Vector2) {
        if (corrected) return;
        corrected = true;
        scene.SetOffset(600);
    });

    scene.SetOffset(300);
    clock.Advance();

    ASSERT_EQ(scene.changes.size(), 2u);
    EXPECT_NEAR(scene.changes[0].y, 0.5f, 1e-6f);
    EXPECT_NEAR(scene.changes[1].y, 0.0f, 1e-6f);
}

TEST(ScrollRectTest, ContentBoundsInViewportAreTheContentsRectangleAsItStands) {
    TestClock clock;
    // 250 high: shorter than the view, so the scroll view's own bounds grow it, these do not.
    ScrollScene<> scene(250, 300);
    scene.scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scene.content->SetAnchoredPosition({20, 100});
    clock.Advance();

    // The view's local space runs from (0, 0) to (400, 400) (pivot at its bottom left); the
    // content hangs from its top edge, 100 higher and 20 to the right.
    const Bounds bounds = scene.scroll->ContentBoundsInViewport();
    EXPECT_NEAR(bounds.min().x, 20, 1e-4f);
    EXPECT_NEAR(bounds.max().x, 320, 1e-4f);
    EXPECT_NEAR(bounds.max().y, 500, 1e-4f);
    EXPECT_NEAR(bounds.min().y, 250, 1e-4f);
}

TEST(ScrollRectTest, AMoveMadeBeforeTheFirstLayoutIsRaised) {
    TestClock clock;
    ScrollScene<> scene(1000);
    scene.SetOffset(300);

    clock.Advance();

    ASSERT_EQ(scene.changes.size(), 1u);
    EXPECT_NEAR(scene.changes[0].y, 0.5f, 1e-6f);
}

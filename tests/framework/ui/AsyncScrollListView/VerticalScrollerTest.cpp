// The list's drag scroller: the inertia frame by frame, the press that stops it, the hard limits,
// drags by touch, the pointer that drives a drag, the drag-ignoring scope and the normalized
// position.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/PointerEventData.h"
#include "tests/framework/ui/AsyncScrollListView/AsyncListTestScene.h"

namespace AsyncListTest::Scroller {
namespace {

// A long list, scrolled to its middle so that both directions are free.
struct LongList {
    LongList() {
        scene.Bind(ListScene::RowsA(Heights(300, 100)));
        for (int i = 0; i < 200; ++i) scene.scroller->MoveContentPosY(50);
    }
    ListScene scene;
};

Engine::PointerEventData PointerAt(int id, float screenY) {
    Engine::PointerEventData e;
    e.SetPointerId(id);
    e.SetPosition({375, screenY});
    return e;
}

TEST(VerticalScroller, InertiaLosesFivePercentPerFrameWhateverTheFrameTime) {
    for (double frame : {1.0 / 60, 1.0 / 20}) {
        LongList list;
        ListScene& scene = list.scene;
        const float start = scene.Offset();
        scene.scroller->velocityY = 20;
        std::vector<float> moves;
        float last = start;
        for (int i = 0; i < 3; ++i) {
            scene.clock.Advance(frame);
            moves.push_back(scene.Offset() - last);
            last = scene.Offset();
        }
        // Offsets near 10000 keep about three decimals.
        EXPECT_NEAR(moves[0], 19, 2e-3) << "frame " << frame;
        EXPECT_NEAR(moves[1], 18.05, 2e-3);
        EXPECT_NEAR(moves[2], 17.1475, 2e-3);

        // It dies out: the first velocity at or below 0.0001 becomes 0 and nothing moves after.
        int frames = 0;
        while (scene.scroller->velocityY != 0 && frames < 1000) {
            scene.clock.Advance(frame);
            ++frames;
        }
        EXPECT_LT(frames, 1000);
        const float rest = scene.Offset();
        scene.clock.AdvanceFrames(5, frame);
        EXPECT_EQ(scene.Offset(), rest);
        // The sum of 20 x 0.95^k for k >= 1.
        EXPECT_NEAR(rest - start, 380, 0.01);
    }
}

TEST(VerticalScroller, APressOnTheViewStopsTheInertiaAtOnce) {
    LongList list;
    ListScene& scene = list.scene;
    scene.scroller->velocityY = 30;
    scene.clock.Advance();
    scene.input.Press(ListScene::OverView(100));
    const float held = scene.Offset();
    EXPECT_EQ(scene.scroller->velocityY, 0);
    scene.clock.AdvanceFrames(3);
    EXPECT_EQ(scene.Offset(), held);
    scene.input.Release();
}

TEST(VerticalScroller, TheOffsetStaysWithinZeroAndTheContentBelowTheView) {
    LongList list;
    ListScene& scene = list.scene;
    scene.scroller->MoveContentPosY(-1e6f);
    EXPECT_EQ(scene.Offset(), 0);
    EXPECT_EQ(scene.scroller->NormalizedPosition(), 0);

    // A fling at the top stops there.
    scene.scroller->velocityY = -40;
    scene.clock.AdvanceFrames(10);
    EXPECT_EQ(scene.Offset(), 0);

    // And at the end, once every row is measured.
    scene.list->ToBottom();
    scene.scroller->velocityY = 500;
    scene.clock.AdvanceFrames(10);
    EXPECT_FLOAT_EQ(scene.Offset(), scene.ContentHeight() - 200);
    EXPECT_FLOAT_EQ(scene.scroller->NormalizedPosition(), 1);
}

TEST(VerticalScroller, AFingerMovingUpScrollsTowardsTheEndAndItsLastMoveCarriesOn) {
    LongList list;
    ListScene& scene = list.scene;
    const float start = scene.Offset();
    // Up by 150 pixels in 10 frames: 15 per frame once the drag has begun.
    scene.input.Drag(ListScene::OverView(180), ListScene::OverView(30), 10);
    const float dragged = scene.Offset() - start;
    EXPECT_GT(dragged, 120);
    EXPECT_LE(dragged, 150 + 15 * 0.95f + 1);
    EXPECT_FALSE(scene.scroller->isDrag);
    EXPECT_EQ(scene.scroller->currentPointerId, -1);
    // The inertia goes on after the release.
    const float released = scene.Offset();
    scene.clock.Advance();
    EXPECT_GT(scene.Offset(), released);
}

TEST(VerticalScroller, OnlyThePointerThatBeganTheDragMovesTheContent) {
    LongList list;
    ListScene& scene = list.scene;
    VerticalScroller& scroller = *scene.scroller;
    auto first = PointerAt(0, 500);
    scroller.OnBeginDrag(first);
    const float start = scene.Offset();
    auto other = PointerAt(3, 560);
    scroller.OnDrag(other);
    EXPECT_EQ(scene.Offset(), start);
    auto moved = PointerAt(0, 540);
    scroller.OnDrag(moved);
    EXPECT_FLOAT_EQ(scene.Offset(), start + 40);
    EXPECT_FLOAT_EQ(scroller.velocityY, 40);
    scroller.OnEndDrag(moved);
    // Once it ended, that pointer drives nothing more.
    auto later = PointerAt(0, 600);
    scroller.OnDrag(later);
    EXPECT_FLOAT_EQ(scene.Offset(), start + 40);
}

TEST(VerticalScroller, DragMovesAreIgnoredWhileTheScopeIsOpen) {
    LongList list;
    ListScene& scene = list.scene;
    VerticalScroller& scroller = *scene.scroller;
    auto begin = PointerAt(0, 500);
    scroller.OnBeginDrag(begin);
    const float start = scene.Offset();
    {
        auto ignoring = scroller.IgnoreDragScope();
        auto move = PointerAt(0, 530);
        scroller.OnDrag(move);
        EXPECT_EQ(scene.Offset(), start);
        EXPECT_TRUE(scroller.ignoreDrag);
    }
    EXPECT_FALSE(scroller.ignoreDrag);
    auto move = PointerAt(0, 560);
    scroller.OnDrag(move);
    EXPECT_FLOAT_EQ(scene.Offset(), start + 60);

    // A scope outliving its scroller does nothing.
    auto late = scroller.IgnoreDragScope();
    Engine::Object::DestroyImmediate(scene.list->gameObject());
    late.Dispose();
}

TEST(VerticalScroller, TheNormalizedPositionScrollsBetweenTheEnds) {
    ListScene scene;
    scene.Bind(ListScene::RowsA(Heights(10, 100)));
    for (int i = 0; i < 100 && scene.scroller->NormalizedPosition() < 1; ++i) scene.scroller->MoveContentPosY(50);
    ASSERT_FLOAT_EQ(scene.ContentHeight(), 1000);
    const float range = scene.ContentHeight() - 200;
    scene.scroller->SetNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(scene.Offset(), range * 0.25f);
    EXPECT_FLOAT_EQ(scene.scroller->NormalizedPosition(), 0.25f);
    scene.scroller->SetNormalizedPositionClamped(1.5f);
    EXPECT_FLOAT_EQ(scene.scroller->NormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(scene.Offset(), scene.ContentHeight() - 200);
    scene.scroller->SetNormalizedPositionClamped(-3);
    EXPECT_FLOAT_EQ(scene.Offset(), 0);
}

}  // namespace
}  // namespace AsyncListTest::Scroller

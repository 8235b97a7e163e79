/*
 * Checks the ticker's timetable by moving a test clock to chosen moments and reading the row's
 * horizontal position. The row waits 3 seconds, slides left at 50 units a second until its right
 * end meets the frame's, and with looping returns to the start 5 seconds later.
 */
#include <gtest/gtest.h>

#include <string>

#include "SwiperTestScene.h"
#include "app/ui/scroll/AutoScroller.h"

using Tamsine::UI::AutoScroller;

namespace AutoScrollerTest {

// A frame 300 wide holding a row `rowWidth` wide at vertical position 7.
struct TickerScene : SwiperTest::SwiperStage {
    explicit TickerScene(float rowWidth, bool loop) {
        Engine::RectTransform* frame = MakeRect("frame", canvas, 0, 0, 300, 40);
        row = MakeRect("row", frame, 0, 0, rowWidth, 40);
        // A non-zero height shows whether sliding, looping or restarting disturbs the vertical
        // position.
        row->SetAnchoredPosition({0, 7});
        ticker = frame->gameObject()->AddComponent<AutoScroller>();
        ticker->contentRect = row;
        ticker->isLoop = loop;
    }
    float x() const { return row->anchoredPosition().x; }
    // Runs until `seconds` after the start.
    void At(double seconds) { clock.AdvanceSeconds(seconds - elapsed), elapsed = seconds; }

    Engine::RectTransform* row = nullptr;
    AutoScroller* ticker = nullptr;
    double elapsed = 0;
};

TEST(AutoScrollerTest, WaitsThenSlidesLeftAtFiftyAndStopsAtTheEnd) {
    TickerScene scene(500, false);
    scene.At(2.9);
    EXPECT_EQ(scene.x(), 0);
    scene.At(5);
    // Two seconds of sliding after the wait: 2 * 50 = 100, with a tolerance of 2 for frame steps.
    EXPECT_NEAR(scene.x(), -100, 2);
    scene.At(8);
    // The overflow is 500 - 300 = 200; the row stops just short of it.
    EXPECT_GT(scene.x(), -200);
    EXPECT_LT(scene.x(), -199);
    const float stopped = scene.x();
    scene.At(30);
    EXPECT_EQ(scene.x(), stopped);
    EXPECT_EQ(scene.row->anchoredPosition().y, 7);
}

TEST(AutoScrollerTest, WithLoopItJumpsBackFiveSecondsAfterStoppingAndWaitsAgain) {
    TickerScene scene(500, true);
    // It stops at about 7 s.
    scene.At(11.8);
    EXPECT_LT(scene.x(), -199);
    // Stopping at 7 plus 5 seconds of rest puts the jump at 12.
    scene.At(12.2);
    EXPECT_EQ(scene.x(), 0);
    EXPECT_EQ(scene.row->anchoredPosition().y, 7);
    scene.At(15.0);
    EXPECT_EQ(scene.x(), 0);
    scene.At(16.2);
    // The second wait ends at 15, so 1.2 seconds of sliding gives 60.
    EXPECT_NEAR(scene.x(), -60, 2);
    // And once more.
    scene.At(21.8);
    EXPECT_LT(scene.x(), -199);
    // The second slide ends at 19 and the jump follows at 24.
    scene.At(24.2);
    EXPECT_EQ(scene.x(), 0);
}

TEST(AutoScrollerTest, ARowThatFitsNeverMovesAndRestartPutsTheRowBack) {
    TickerScene fits(300, true);
    fits.At(20);
    EXPECT_EQ(fits.x(), 0);

    TickerScene scene(500, false);
    scene.At(5);
    const Engine::Vector2 back = scene.ticker->Restart();
    EXPECT_EQ(back, Engine::Vector2(0, 7));
    EXPECT_EQ(scene.ticker->waitTimer(), 0);
    // The wait starts over.
    scene.At(7.9);
    // Restarted at 5, the row must stay put until 8.
    EXPECT_EQ(scene.x(), 0);
    scene.At(9);
    EXPECT_LT(scene.x(), -40);
}

}  // namespace AutoScrollerTest

/*
 * Checks how pointer events become the touches that game code reads. InputEvents queues downs,
 * moves, ups and cancels; when the clock advances, Input turns them into a touch list that holds
 * for that frame. A finger shows at most one phase per frame, so events that do not fit wait for
 * later frames, and waiting moves are merged where possible. Some tests queue raw events, others
 * use InputSimulator, which runs the frames itself. Input and its queue are static, so each test
 * works inside its own TestClock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/Screen.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// The touches as the game code sees them in the Update phase of every frame.
class TouchRecorder {
public:
    // The callback keeps a pointer to this object, so a recorder must stay where it was built and
    // not be copied or moved.
    TouchRecorder()
        : registration_(PlayerLoop::Register(FramePhase::Update, [this] { frames.push_back(Input::touches()); })) {}
    // One entry per frame that ran, empty when no finger was on the screen.
    std::vector<std::vector<Touch>> frames;

private:
    // Declared after frames, so it is built last and destroyed first, while the vector its
    // callback fills still exists.
    PlayerLoopRegistration registration_;
};

// Keeps the order of the touches, so a test can compare several fingers by position in the list.
std::vector<TouchPhase> Phases(const std::vector<Touch>& touches) {
    std::vector<TouchPhase> phases;
    for (const auto& t : touches) phases.push_back(t.phase);
    return phases;
}

}  // namespace

TEST(TouchInputTest, PhasesFollowTheFingerFrameByFrame) {
    TestClock clock;
    InputEvents::PointerDown(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0);  // seen only in the next frame

    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 1);
    // The argument is an index into the frame's list, not a finger id: finger 3 is found at index
    // 0.
    Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_EQ(touch.position, Vector2(100, 200));
    EXPECT_EQ(touch.startPosition, Vector2(100, 200));
    EXPECT_EQ(touch.deltaPosition, Vector2(0, 0));
    EXPECT_EQ(touch.tapCount, 1);

    // A frame without events for the finger ends the Began phase.
    clock.Advance();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    InputEvents::PointerMove(3, {110, 200});
    InputEvents::PointerMove(3, {130, 190});
    clock.Advance();
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_EQ(touch.position, Vector2(130, 190));
    // Measured from the position in the last frame: 130 - 100 and 190 - 200.
    EXPECT_EQ(touch.deltaPosition, Vector2(30, -10));  // both moves of the frame
    EXPECT_EQ(touch.startPosition, Vector2(100, 200));

    InputEvents::PointerMove(3, {130, 190});  // no movement
    clock.Advance();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // Lifted 5 pixels further on. The Ended touch carries that last step itself; no Moved frame
    // comes before it.
    InputEvents::PointerUp(3, {135, 190});
    clock.Advance();
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Ended);
    EXPECT_EQ(touch.position, Vector2(135, 190));
    EXPECT_EQ(touch.deltaPosition, Vector2(5, 0));

    // An ended touch is listed for exactly one frame.
    clock.Advance();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(TouchInputTest, EventsBetweenTwoFramesAreSpreadOverFrames) {
    struct Case {
        const char* name;
        // The number of entries also sets how many frames run. A closing empty entry checks that
        // the finger is gone.
        std::vector<std::vector<TouchPhase>> expected;  // per frame
        // The lambdas capture nothing, so they convert to a plain function pointer.
        void (*queue)();
    } cases[] = {
        {"down and up",
         {{TouchPhase::Began}, {TouchPhase::Ended}, {}},
         [] {
             InputEvents::PointerDown(0, {10, 10});
             InputEvents::PointerUp(0, {10, 10});
         }},
        {"down, move and up",
         {{TouchPhase::Began}, {TouchPhase::Ended}, {}},
         [] {
             InputEvents::PointerDown(0, {10, 10});
             // The move gets no frame of its own: it cannot share the Began frame, and with the
             // lift already waiting it is folded into Ended.
             InputEvents::PointerMove(0, {40, 10});
             InputEvents::PointerUp(0, {50, 10});
         }},
        {"down and cancel",
         {{TouchPhase::Began}, {TouchPhase::Canceled}, {}},
         [] {
             InputEvents::PointerDown(0, {10, 10});
             InputEvents::PointerCancel(0);
         }},
        {"two taps of one finger",
         {{TouchPhase::Began}, {TouchPhase::Ended}, {TouchPhase::Began}, {TouchPhase::Ended}, {}},
         [] {
             // The second press must wait until the first lift has had its frame, so the four
             // events take four frames.
             for (int i = 0; i < 2; ++i) {
                 InputEvents::PointerDown(0, {10, 10});
                 InputEvents::PointerUp(0, {10, 10});
             }
         }},
        {"other fingers go on meanwhile",
         {{TouchPhase::Began, TouchPhase::Began}, {TouchPhase::Ended, TouchPhase::Moved}, {TouchPhase::Stationary}},
         [] {
             // Only the events of the same finger wait for each other. Finger 1 begins in frame 1
             // although the lift of finger 0, queued before it, is held back to frame 2; its own
             // move waits for frame 2 as well.
             InputEvents::PointerDown(0, {10, 10});
             InputEvents::PointerUp(0, {10, 10});
             InputEvents::PointerDown(1, {300, 300});
             InputEvents::PointerMove(1, {300, 320});
         }},
    };
    for (const auto& c : cases) {
        TestClock clock;
        TouchRecorder recorder;
        c.queue();
        clock.AdvanceFrames(static_cast<int>(c.expected.size()));
        // Stops the test on a mismatch, because the loop below indexes the recorded frames by the
        // expected ones.
        ASSERT_EQ(recorder.frames.size(), c.expected.size()) << c.name;
        for (std::size_t f = 0; f < c.expected.size(); ++f)
            EXPECT_EQ(Phases(recorder.frames[f]), c.expected[f]) << c.name << ", frame " << f + 1;
    }
}

TEST(TouchInputTest, AQuickDragKeepsItsPressPositionAndEndsWhereItWasLifted) {
    TestClock clock;
    TouchRecorder recorder;
    InputEvents::PointerDown(0, {10, 10});
    InputEvents::PointerMove(0, {40, 10});
    InputEvents::PointerUp(0, {50, 10});
    clock.AdvanceFrames(2);
    ASSERT_EQ(recorder.frames.size(), 2u);
    // The move and the lift were queued before this frame ran, yet the Began touch still shows
    // where the finger went down.
    EXPECT_EQ(recorder.frames[0][0].position, Vector2(10, 10));
    const Touch ended = recorder.frames[1][0];
    EXPECT_EQ(ended.position, Vector2(50, 10));
    // From the press at 10 to the lift at 50, so the step covers the waiting move and the lift
    // together.
    EXPECT_EQ(ended.deltaPosition, Vector2(40, 0));
}

TEST(TouchInputTest, TwoFingersKeepTheirIdsAndOrder) {
    TestClock clock;
    InputEvents::PointerDown(0, {100, 100});
    InputEvents::PointerDown(1, {200, 300});
    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    InputEvents::PointerMove(1, {210, 300});
    clock.Advance();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 0));

    InputEvents::PointerUp(0, {100, 100});
    clock.Advance();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 1);
    // Once finger 0 is gone, finger 1 moves up to index 0. Code that follows a finger over frames
    // must go by fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(210, 300));
}

TEST(TouchInputTest, TapCountGrowsForQuickTapsNearTheLastOne) {
    // At the default 326 dpi the taps may lie 48.9 pixels apart.
    struct Case {
        double pause;  // seconds between the end of the first tap and the next frame
        float offset;  // pixels between the taps
        // Counts 2 when the press carries on the row and 1 when it starts a new one: 40 pixels is
        // within the 48.9, 60 is not, and a pause of 0.4 seconds is too long even on the same
        // spot.
        int expected;
    } cases[] = {
        {0.1, 0, 2},
        {0.1, 40, 2},
        {0.1, 60, 1},
        {0.4, 0, 1},
    };
    for (const auto& c : cases) {
        TestClock clock;
        // Drives this same clock, so Tap and Press run their own frames and the touch can be read
        // right after Press.
        InputSimulator input(clock);
        input.Tap({300, 300});
        clock.Advance(c.pause);
        input.Press({300 + c.offset, 300});
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected) << "pause " << c.pause << ", offset " << c.offset;
    }
}

TEST(TouchInputTest, TapCountCountsOnAndADragBreaksTheRow) {
    TestClock clock;
    InputSimulator input(clock);
    input.Tap({300, 300});
    input.Tap({300, 300});
    input.Press({300, 300});
    EXPECT_EQ(Input::GetTouch(0).tapCount, 3);
    // 100 pixels is beyond the 48.9 allowed, so this third press no longer counts as a tap. The
    // next press lands where the finger was lifted, which shows that the drag and not the distance
    // restarts the count.
    input.MoveTo(0, {300, 400});  // a drag, no tap
    input.Frame();
    input.Release();
    input.Press({300, 400});
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST(TouchInputTest, TapDistanceFollowsTheDpi) {
    TestClock clock;
    Screen::SetDpi(652);  // twice the default: 97.8 pixels
    InputSimulator input(clock);
    input.Tap({300, 300});
    // 80 pixels from the tap: too far at 326 dpi, near enough at 652.
    input.Press({380, 300});
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

TEST(TouchInputTest, DeltaTimeIsTheTimeSinceTheLastChange) {
    TestClock clock;
    InputEvents::PointerDown(0, {0, 0});
    clock.Advance(0.1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0);
    // Stationary frames do not restart the time: 0.2 seconds here and 0.1 for the frame with the
    // move give 0.3.
    clock.AdvanceFrames(2, 0.1);
    InputEvents::PointerMove(0, {5, 0});
    clock.Advance(0.1);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.3, 1e-5);
    InputEvents::PointerUp(0, {5, 0});
    clock.Advance(0.1);
    // The move was the last change, so only the one frame since then counts.
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.1, 1e-5);
}

TEST(TouchInputTest, WithoutMultiTouchLaterFingersAreIgnoredUntilTheyLift) {
    TestClock clock;
    Input::SetMultiTouchEnabled(false);
    InputEvents::PointerDown(0, {10, 10});
    InputEvents::PointerDown(1, {20, 20});
    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    InputEvents::PointerUp(0, {10, 10});
    InputEvents::PointerMove(1, {25, 20});  // still ignored: it went down while 0 was on the screen
    // The first frame shows finger 0 as Ended, the second is empty. Finger 1, still down, must not
    // take the free place.
    clock.AdvanceFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);

    // The lift of the ignored finger makes its id usable again. It produces no touch, so the new
    // press can appear in the very next frame.
    InputEvents::PointerUp(1, {25, 20});
    InputEvents::PointerDown(1, {30, 30});
    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST(TouchInputTest, EventsOutOfTurnAreIgnored) {
    TestClock clock;
    Testing::LogCapture log;
    // These pointers never went down, so their events have no touch to act on and none is created.
    InputEvents::PointerMove(4, {1, 1});
    InputEvents::PointerUp(5, {1, 1});
    InputEvents::PointerCancel(6);
    clock.Advance();
    EXPECT_EQ(Input::touchCount(), 0);

    InputEvents::PointerDown(0, {1, 1});
    clock.Advance();
    // A second down neither restarts the touch nor moves it: the position stays at (1, 1), and the
    // only trace is the warning.
    InputEvents::PointerDown(0, {50, 50});
    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Pointer 0 went down while it was down"));
}

TEST(TouchInputTest, BadArgumentsAreRefused) {
    TestClock clock;
    EXPECT_THROW(InputEvents::PointerDown(-1, {0, 0}), ArgumentOutOfRangeException);
    EXPECT_THROW(InputEvents::PointerMove(0, {std::nanf(""), 0}), ArgumentException);
    EXPECT_THROW(InputEvents::PointerUp(0, {0, INFINITY}), ArgumentException);
    EXPECT_THROW(InputEvents::PointerCancel(-2), ArgumentOutOfRangeException);
    // The bad calls throw at once and queue nothing, so no later frame meets their values.
    EXPECT_EQ(InputEvents::PendingCount(), 0u);
    // Valid indices run from 0 to touchCount - 1, so with no touches even 0 throws.
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
    InputEvents::PointerDown(0, {0, 0});
    clock.Advance();
    EXPECT_NO_THROW(Input::GetTouch(0));
    EXPECT_THROW(Input::GetTouch(1), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), ArgumentOutOfRangeException);
}

TEST(TouchInputTest, MotionAddsUpWhileWaitingAndTheQueueIsCapped) {
    TestClock clock;
    Testing::LogCapture log;
    InputEvents::PointerDown(0, {0, 0});
    for (int i = 1; i <= 50000; ++i) InputEvents::PointerMove(0, {static_cast<float>(i), 0});
    // The down and one merged move: each new move of the same finger updates the one that waits
    // instead of adding an entry.
    EXPECT_EQ(InputEvents::PendingCount(), 2u);
    // One frame for the press and one for the merged move.
    clock.AdvanceFrames(2);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50000, 0));

    // Moves of two fingers in turn cannot be merged.
    InputEvents::PointerDown(1, {0, 0});
    // The press and these moves come to 11 events more than the queue takes. The single warning
    // covers them all, and also shows that the 50000 merged moves gave none.
    for (std::size_t i = 0; i < InputEvents::MaxPending + 10; ++i)
        InputEvents::PointerMove(static_cast<int>(i % 2), {static_cast<float>(i), 1});
    EXPECT_EQ(InputEvents::PendingCount(), InputEvents::MaxPending);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST(TouchInputTest, ShutdownClearsEverything) {
    {
        TestClock clock;
        Input::SetMultiTouchEnabled(false);
        InputEvents::PointerDown(0, {1, 1});
        clock.Advance();
        // Left waiting on purpose, so that the clock ends with a touch on the screen, events in
        // the queue and multi-touch off.
        InputEvents::PointerDown(1, {2, 2});
        InputEvents::PointerMove(0, {3, 3});
    }
    TestClock clock;
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(InputEvents::PendingCount(), 0u);
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_TRUE(Input::touchSupported());
    // A leftover down would turn into a touch only in this frame.
    clock.Advance();
    EXPECT_EQ(Input::touchCount(), 0);
}

/*
 * Checks the gestures of InputSimulator by recording what game code would see in each Update
 * phase. A gesture such as Tap or Drag queues its events and runs the clock's frames itself, so
 * the tests compare the recorder's list right after the call. Down and Cancel only queue, and need
 * a Frame call to take effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"

using namespace Engine;

namespace {

struct Seen {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
    friend bool operator==(const Seen& a, const Seen& b) {
        return a.fingerId == b.fingerId && a.phase == b.phase && a.position == b.position;
    }
};

// Lets GoogleTest print readable touches when two lists differ.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << s.fingerId << " " << Enums::ToString(s.phase) << " " << s.position << "}";
}

// Every touch of every frame, as the Update phase sees it.
class Recorder {
public:
    Recorder()
        : registration_(PlayerLoop::Register(FramePhase::Update, [this] {
              std::vector<Seen> frame;
              for (const auto& t : Input::touches()) frame.push_back({t.fingerId, t.phase, t.position});
              // Frames without touches are recorded as empty lists, so a gesture that ran one
              // frame too many would fail the comparison.
              frames.push_back(frame);
          })) {}
    std::vector<std::vector<Seen>> frames;

private:
    // Last member, so it goes before the list its callback fills.
    PlayerLoopRegistration registration_;
};

}  // namespace

TEST(InputSimulatorTest, TapTakesTwoFrames) {
    TestClock clock;
    Recorder recorder;
    InputSimulator input(clock);
    input.Tap({5, 6}, 2);
    EXPECT_EQ(recorder.frames, (std::vector<std::vector<Seen>>{{{2, TouchPhase::Began, {5, 6}}},
                                                               {{2, TouchPhase::Ended, {5, 6}}}}));
}

TEST(InputSimulatorTest, DragMovesInEqualStepsOverTheFrames) {
    TestClock clock;
    Recorder recorder;
    InputSimulator input(clock);
    // Three move frames make five in all: Began at the start, three moves of a third of the way,
    // here (10, 20), and Ended at the last point. The release adds no movement of its own.
    input.Drag({0, 0}, {30, 60}, 3);
    using P = TouchPhase;
    EXPECT_EQ(recorder.frames, (std::vector<std::vector<Seen>>{{{0, P::Began, {0, 0}}},
                                                               {{0, P::Moved, {10, 20}}},
                                                               {{0, P::Moved, {20, 40}}},
                                                               {{0, P::Moved, {30, 60}}},
                                                               {{0, P::Ended, {30, 60}}}}));
    EXPECT_THROW(input.Drag({0, 0}, {1, 1}, 0), ArgumentOutOfRangeException);
}

TEST(InputSimulatorTest, TwoFingersDragTogether) {
    TestClock clock;
    Recorder recorder;
    InputSimulator input(clock);
    // Each entry is a finger id, its start and its end. Both fingers share the frames: over two
    // moves finger 0 goes 10 left per frame while finger 1 goes 10 right.
    input.Drag({{0, {100, 100}, {80, 100}}, {1, {200, 100}, {220, 100}}}, 2);
    using P = TouchPhase;
    EXPECT_EQ(recorder.frames,
              (std::vector<std::vector<Seen>>{{{0, P::Began, {100, 100}}, {1, P::Began, {200, 100}}},
                                              {{0, P::Moved, {90, 100}}, {1, P::Moved, {210, 100}}},
                                              {{0, P::Moved, {80, 100}}, {1, P::Moved, {220, 100}}},
                                              {{0, P::Ended, {80, 100}}, {1, P::Ended, {220, 100}}}}));
    // The ended touches stay readable until this advance and are then dropped.
    clock.Advance();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputSimulatorTest, StepsCanBeScriptedOneByOne) {
    TestClock clock;
    InputSimulator input(clock, 0.1);
    input.Press({1, 1}, 0);
    input.Down(1, {2, 2});
    input.Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    input.Cancel(0);
    input.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Release runs its own frame, so the Ended phase can be read without calling Frame.
    input.Release(1);
    // GetTouch takes an index, not a finger id: the cancelled finger 0 has left the list, and
    // finger 1 has moved up to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 1 is already up, and lifting it again throws instead of being ignored.
    EXPECT_THROW(input.Up(1), InvalidOperationException);
    EXPECT_THROW(InputSimulator(clock, 0), ArgumentOutOfRangeException);
}

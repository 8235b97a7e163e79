#pragma once

#include <map>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// Scripts fingers and keys for tests, frame by frame on a test clock. The queueing calls (Down,
// MoveTo, Up, Cancel, KeyDown, KeyUp) only queue, to be seen in the next frame; the gestures (Tap,
// Drag, Press, Release, Key, Back) queue and run the frames in which each step is seen, ending
// with the frame that sees the last one (the finger Ended, the key up).
class InputSimulator {
public:
    // One stroke of a multi-finger drag.
    struct Stroke {
        int pointerId;
        Vector2 from;
        Vector2 to;
    };

    explicit InputSimulator(TestClock& clock, double frameDelta = TestClock::DefaultDelta);

    void Frame();
    void Frames(int count);

    void Down(int pointerId, Vector2 position);
    void MoveTo(int pointerId, Vector2 position);
    // At the finger's last position.
    void Up(int pointerId);
    void Cancel(int pointerId);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // Down and the frame that sees it (Began).
    void Press(Vector2 position, int pointerId = 0);
    // Up at the last position and the frame that sees it (Ended).
    void Release(int pointerId = 0);
    // Down, a frame, up, a frame.
    void Tap(Vector2 position, int pointerId = 0);
    // Down at `from` (a frame), `moveFrames` frames moving in equal steps to `to`, up (a frame).
    void Drag(Vector2 from, Vector2 to, int moveFrames, int pointerId = 0);
    // Several fingers at once: all go down in one frame, move together and come up in one frame.
    void Drag(const std::vector<Stroke>& strokes, int moveFrames);
    // Down, a frame, up, a frame.
    void Key(KeyCode key);
    // One press of the hardware back key.
    void Back();

    double frameDelta() const { return frameDelta_; }

private:
    TestClock& clock_;
    double frameDelta_;
    std::map<int, Vector2> positions_;
};

}  // namespace Engine

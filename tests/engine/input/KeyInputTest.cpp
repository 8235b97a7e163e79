/*
 * Checks how queued key, mouse and scroll events turn into the per-frame state that Input reports.
 * Events wait until the clock advances, and a key or button changes at most once per frame, so a
 * quick press and release spreads over two frames instead of being lost. Each keyboard key waits
 * on its own, while mouse events keep their order among themselves. ReleaseAll ends what is held,
 * and invalid input throws before anything is queued.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSimulator.h"

using namespace Engine;

namespace {

// One frame's answers for one key. In the frame of the press both down and held are true; in the
// frame of the release only up is.
struct KeyFrame {
    bool down, held, up;
    friend bool operator==(const KeyFrame&, const KeyFrame&) = default;
};

std::ostream& operator<<(std::ostream& out, const KeyFrame& f) {
    return out << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

// What the game code reads of one key in the Update phase of every frame.
class KeyRecorder {
public:
    explicit KeyRecorder(KeyCode key)
        : registration_(PlayerLoop::Register(FramePhase::Update, [this, key] {
              frames.push_back({Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)});
          })) {}
    std::vector<KeyFrame> frames;

private:
    // Declared after frames, so the callback's registration is destroyed before the list it fills.
    PlayerLoopRegistration registration_;
};

}  // namespace

TEST(KeyInputTest, DownAndUpHoldForOneFrameEach) {
    struct Case {
        const char* name;
        // A plain function pointer, so the scripts cannot capture anything and work on the clock
        // passed in.
        void (*script)(TestClock&);
        std::vector<KeyFrame> expected;
    } cases[] = {
        {"held for two frames",
         [](TestClock& clock) {
             InputEvents::KeyDown(KeyCode::Space);
             clock.AdvanceFrames(2);
             InputEvents::KeyUp(KeyCode::Space);
             clock.AdvanceFrames(2);
         },
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"pressed and released between two frames",
         [](TestClock& clock) {
             InputEvents::KeyDown(KeyCode::Space);
             // The release arrives before the press has been shown, so it waits: frame 1 is down,
             // frame 2 is up.
             InputEvents::KeyUp(KeyCode::Space);
             clock.AdvanceFrames(3);
         },
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"two presses between two frames",
         [](TestClock& clock) {
             // Four changes to one key need four frames: down, up, down, up.
             for (int i = 0; i < 2; ++i) {
                 InputEvents::KeyDown(KeyCode::Space);
                 InputEvents::KeyUp(KeyCode::Space);
             }
             clock.AdvanceFrames(4);
         },
         {{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}}},
        {"key repeat while held",
         [](TestClock& clock) {
             InputEvents::KeyDown(KeyCode::Space);
             clock.Advance();
             // The key is already held, so repeated downs are swallowed: the second frame shows
             // held without a new press.
             InputEvents::KeyDown(KeyCode::Space);
             InputEvents::KeyDown(KeyCode::Space);
             clock.Advance();
         },
         {{true, true, false}, {false, true, false}}},
        {"release of a key never pressed",
         [](TestClock& clock) {
             // With no press to end, the release is dropped and no up is reported.
             InputEvents::KeyUp(KeyCode::Space);
             clock.Advance();
         },
         {{false, false, false}}},
    };
    for (const auto& c : cases) {
        // A fresh clock and recorder for each case, so no key stays held from one case to the
        // next.
        TestClock clock;
        KeyRecorder recorder(KeyCode::Space);
        c.script(clock);
        EXPECT_EQ(recorder.frames, c.expected) << c.name;
    }
}

TEST(KeyInputTest, KeysAreIndependent) {
    TestClock clock;
    InputEvents::KeyDown(KeyCode::A);
    InputEvents::KeyUp(KeyCode::A);
    // A's waiting release does not hold this key back; both presses show in the same frame.
    InputEvents::KeyDown(KeyCode::LeftShift);
    clock.Advance();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    clock.Advance();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
}

TEST(KeyInputTest, BackKeyIsOneEscapePress) {
    TestClock clock;
    // Polled as the app polls it: every frame, a press counts in the frame the key went down.
    std::vector<int> pressFrames;
    auto poll = PlayerLoop::Register(FramePhase::Update, [&] {
        if (Input::GetKeyDown(KeyCode::Escape)) pressFrames.push_back(Time::frameCount());
    });
    // One call queues the press and the release, so Escape is down in frame 1 and up in frame 2.
    InputEvents::BackKey();
    clock.Advance();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    clock.Advance();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    InputEvents::BackKey();
    InputEvents::BackKey();
    clock.AdvanceFrames(6);
    // The two queued calls press in frames 3 and 5, with the releases in 4 and 6. The six advances
    // end in frame 8, and no further press appears.
    EXPECT_EQ(pressFrames, (std::vector<int>{1, 3, 5}));

    InputSimulator input(clock);
    // Runs its frames itself, so the fourth press is recorded by the time it returns.
    input.Back();
    EXPECT_EQ(pressFrames.size(), 4u);
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
}

TEST(KeyInputTest, MouseButtonsFollowTheSameRules) {
    TestClock clock;
    InputEvents::MouseDown(0, {10, 20});
    InputEvents::MouseUp(0, {30, 40});
    InputEvents::MouseDown(1, {50, 60});  // waits behind the mouse's earlier events
    clock.Advance();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Mouse buttons can also be read as key codes, with the same state in the same frame.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(10, 20));
    EXPECT_EQ(Input::mousePosition().z, 0);
    // Button 0's release and button 1's press both fit in this frame, since they change different
    // buttons. Events apply in order, so the position passes (30, 40) and ends at (50, 60).
    clock.Advance();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(50, 60));
    InputEvents::MouseMove({70, 80});
    clock.Advance();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(70, 80));
}

TEST(KeyInputTest, ScrollAddsUpForOneFrame) {
    TestClock clock;
    InputEvents::Scroll({0, 1});
    InputEvents::Scroll({0, 2.5f});
    clock.Advance();
    // Both events fall in one frame and add up: 1 + 2.5 = 3.5. The next frame starts again from
    // zero.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3.5f));
    clock.Advance();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST(KeyInputTest, BadKeysAndButtonsAreRefused) {
    TestClock clock;
    EXPECT_THROW(InputEvents::KeyDown(KeyCode::None), ArgumentException);
    // Mouse buttons can be read as keys but not pressed as keys; their events must come through
    // MouseDown and MouseUp, which carry a position.
    EXPECT_THROW(InputEvents::KeyDown(KeyCode::Mouse0), ArgumentException);
    EXPECT_THROW(InputEvents::KeyUp(static_cast<KeyCode>(1000)), ArgumentException);
    EXPECT_THROW(InputEvents::MouseDown(7, {0, 0}), ArgumentException);
    EXPECT_THROW(InputEvents::MouseUp(-1, {0, 0}), ArgumentException);
    EXPECT_THROW(InputEvents::Scroll({std::nanf(""), 0}), ArgumentException);
    // Reading checks the button number as well; an unknown button throws rather than reading as
    // not pressed.
    EXPECT_THROW(Input::GetMouseButton(7), ArgumentException);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), ArgumentException);
    // None of the refused calls left an event in the queue.
    EXPECT_EQ(InputEvents::PendingCount(), 0u);
}

TEST(KeyInputTest, ReleaseAllEndsWhatIsHeldAndWhatIsStillQueued) {
    TestClock clock;
    InputEvents::KeyDown(KeyCode::A);
    InputEvents::MouseDown(0, {5, 5});
    InputEvents::PointerDown(0, {1, 1});
    clock.Advance();
    InputEvents::PointerDown(1, {2, 2});
    InputEvents::PointerUp(1, {2, 2});  // waits for the next frame
    // At this point A, mouse button 0 and finger 0 are held, while finger 1 has a press and a
    // release still queued.
    InputEvents::ReleaseAll();
    clock.Advance();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The mouse is released where it was; its position does not jump.
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(5, 5));
    ASSERT_EQ(Input::touchCount(), 2);
    // A held finger is Canceled rather than Ended, so game code can tell it from a real lift.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The queued press is still delivered. Finger 1 begins now and ends in the next frame, so its
    // press and release stay paired.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    clock.Advance();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    clock.Advance();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(InputEvents::PendingCount(), 0u);
}

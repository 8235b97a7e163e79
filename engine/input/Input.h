#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine {

// Whether typed text goes through the platform's input method (IME): Auto leaves it to the
// platform, On asks for it (a text field is being edited), Off turns it off.
enum class IMECompositionMode { Auto = 0, On = 1, Off = 2 };
ENGINE_ENUM(IMECompositionMode, Auto, On, Off)

// Pointer and key state of the current frame, read by the game code.
//
// The state changes once per frame, first in FramePhase::Input, from the raw events queued through
// InputEvents since the previous frame; between frames it holds still. Each finger, key and mouse
// button changes at most once a frame, so nothing is missed when several events arrive between
// two frames:
//  - A touch is Began in the frame it went down and Ended (or Canceled) in a later frame, even when
//    it was lifted before the next frame came; it is gone the frame after it ended. In other frames
//    it is Moved when it moved since the previous frame (the moves of one frame add up) and
//    Stationary otherwise.
//  - GetKeyDown / GetMouseButtonDown hold in exactly the frame the key or button went down, and
//    GetKeyUp / GetMouseButtonUp in exactly the frame it came up; a press and release between two
//    frames are seen as Down in one frame and Up in the next.
//  - Once a finger went down, came up or was cancelled in a frame, or a key or mouse button went
//    down or up, the later events for that finger, key or button wait for the next frame (the mouse's
//    events, moves included, wait together so they keep their order).
//
// Main thread only. Engine shutdown clears everything.
class Input {
public:
    // A finger that comes down within this many seconds after a tap ended, ...
    static constexpr double MultiTapInterval = 0.3;
    // ... and within this distance (inches, at Screen::dpi()) of where it ended, counts the taps on.
    // A touch that ends further than this from where it began is no tap.
    static constexpr float MultiTapDistanceInches = 0.15f;
    // The order of the input update in FramePhase::Input: before any other callback of that phase.
    static constexpr int ProcessingOrder = -1000;

    // Fingers on the screen, in the order they went down.
    static int touchCount();
    // ArgumentOutOfRangeException outside [0, touchCount()).
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    // The app runs as on a phone: touches are supported.
    static bool touchSupported();
    // While off, fingers that come down while another is on the screen are ignored until they lift.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // In screen pixels, z 0.
    static Vector3 mousePosition();
    // Buttons 0 (left), 1 (right), 2 (middle) up to 6; ArgumentException for others.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The scrolling of this frame (all wheel events since the previous frame added up).
    static Vector2 mouseScrollDelta();

    // KeyCode::Mouse0 to Mouse6 read the mouse buttons.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The text the input method is composing, not yet committed (UTF-8; "" when none). It changes
    // with the frame's input, as the keys do.
    static std::string compositionString();
    static IMECompositionMode imeCompositionMode();
    static void SetImeCompositionMode(IMECompositionMode mode);
};

}  // namespace Engine

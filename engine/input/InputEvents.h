#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// The raw input of the platform: the window layer (and tests) queue events here as they happen;
// Input applies them at the start of the next frame (see Input.h for the rules). Positions are screen
// pixels from the bottom-left corner, y up. Main thread only.
//
// Pointers are fingers: an id goes down, moves, and comes up or is cancelled. Events for an id that
// is not down are ignored, and so is a second down for an id that is. Ids are 0 or more and
// positions finite; ArgumentOutOfRangeException / ArgumentException otherwise.
class InputEvents {
public:
    // At most this many events wait; later ones are dropped with a warning until frames catch up.
    static constexpr std::size_t MaxPending = 10000;

    static void PointerDown(int pointerId, Vector2 position);
    static void PointerMove(int pointerId, Vector2 position);
    static void PointerUp(int pointerId, Vector2 position);
    static void PointerCancel(int pointerId);

    // Buttons 0 to 6 (ArgumentException otherwise); each event also moves the mouse there.
    static void MouseDown(int button, Vector2 position);
    static void MouseUp(int button, Vector2 position);
    static void MouseMove(Vector2 position);
    static void Scroll(Vector2 delta);

    // Keyboard keys; ArgumentException for KeyCode::None, the mouse buttons and unknown values.
    // A down for a key that is held (key repeat) is ignored.
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // One press of the hardware back key: Escape goes down, and comes up in the frame after.
    static void BackKey();

    // The input method's composition string as the platform reports it ("" when the composition
    // ends, committed or cancelled). The last one reported before a frame holds in that frame.
    static void CompositionString(std::string_view utf8);

    // Cancels every finger and releases every key and mouse button, after the events queued so
    // far (the app lost the focus).
    static void ReleaseAll();

    static std::size_t PendingCount();
};

}  // namespace Engine

/*
 * Turns reports from the platform into raw events and queues them in InputState for the next
 * frame. Each function checks its arguments first and throws before queueing, so a refused call
 * leaves no trace in the queue. Composition text is the exception: it goes into a single slot
 * beside the queue.
 */
#include "engine/input/InputEvents.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Utf16.h"
#include "engine/input/InputState.h"

namespace Engine {
namespace {

using Detail::InputState;
using Kind = Detail::RawInputEvent::Kind;

void Queue(const char* what, const Detail::RawInputEvent& event) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    InputState::Get().Enqueue(event);
}

void CheckPointer(int pointerId) {
    if (pointerId < 0) throw ArgumentOutOfRangeException("pointerId", "A pointer id is 0 or more.");
}

void CheckFinite(Vector2 value, const char* name) {
    // A NaN or infinity let in here would spread through later arithmetic on positions, such as
    // move deltas and distances.
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentException(std::string("The ") + name + " must be finite.", name);
}

void CheckButton(int button) {
    if (button < 0 || button >= InputState::MouseButtonCount) throw ArgumentException("Invalid mouse button index.", "button");
}

void CheckKey(KeyCode key) {
    const int code = static_cast<int>(key);
    // Mouse codes are defined KeyCode values, so IsDefined alone would let them through. Buttons
    // have to come in by MouseDown and MouseUp, which carry a position too.
    const bool mouse = code >= static_cast<int>(KeyCode::Mouse0) && code <= static_cast<int>(KeyCode::Mouse6);
    if (key == KeyCode::None || mouse || !Enums::IsDefined(key))
        throw ArgumentException("Not a keyboard key: " + Enums::ToString(key) + ".", "key");
}

}  // namespace

void InputEvents::PointerDown(int pointerId, Vector2 position) {
    CheckPointer(pointerId);
    CheckFinite(position, "position");
    Queue("InputEvents::PointerDown", {Kind::PointerDown, pointerId, KeyCode::None, position});
}

void InputEvents::PointerMove(int pointerId, Vector2 position) {
    CheckPointer(pointerId);
    CheckFinite(position, "position");
    Queue("InputEvents::PointerMove", {Kind::PointerMove, pointerId, KeyCode::None, position});
}

void InputEvents::PointerUp(int pointerId, Vector2 position) {
    CheckPointer(pointerId);
    CheckFinite(position, "position");
    Queue("InputEvents::PointerUp", {Kind::PointerUp, pointerId, KeyCode::None, position});
}

void InputEvents::PointerCancel(int pointerId) {
    CheckPointer(pointerId);
    // Takes no position: a cancelled pointer is named by its id alone, and the rest of the event
    // keeps its defaults.
    Queue("InputEvents::PointerCancel", {Kind::PointerCancel, pointerId});
}

void InputEvents::MouseDown(int button, Vector2 position) {
    CheckButton(button);
    CheckFinite(position, "position");
    // The button number travels in the slot that holds the pointer id for touches, so the event's
    // kind decides how that number is read.
    Queue("InputEvents::MouseDown", {Kind::MouseDown, button, KeyCode::None, position});
}

void InputEvents::MouseUp(int button, Vector2 position) {
    CheckButton(button);
    CheckFinite(position, "position");
    Queue("InputEvents::MouseUp", {Kind::MouseUp, button, KeyCode::None, position});
}

void InputEvents::MouseMove(Vector2 position) {
    CheckFinite(position, "position");
    Queue("InputEvents::MouseMove", {Kind::MouseMove, 0, KeyCode::None, position});
}

void InputEvents::Scroll(Vector2 delta) {
    CheckFinite(delta, "delta");
    // The scroll amount uses the same field as a position, so it must be read as a delta for this
    // kind.
    Queue("InputEvents::Scroll", {Kind::Scroll, 0, KeyCode::None, delta});
}

void InputEvents::KeyDown(KeyCode key) {
    CheckKey(key);
    Queue("InputEvents::KeyDown", {Kind::KeyDown, 0, key});
}

void InputEvents::KeyUp(KeyCode key) {
    CheckKey(key);
    Queue("InputEvents::KeyUp", {Kind::KeyUp, 0, key});
}

void InputEvents::BackKey() {
    // Both halves are queued together, yet a key changes at most once a frame: the game sees
    // Escape go down in one frame and come up in the next.
    KeyDown(KeyCode::Escape);
    KeyUp(KeyCode::Escape);
}

void InputEvents::CompositionString(std::string_view utf8) {
    ENGINE_ASSERT_MAIN_THREAD("InputEvents::CompositionString");
    // Overwrites instead of queueing: after "k" and then "ka" within one frame, only "ka" is left.
    // The round trip replaces ill-formed bytes.
    InputState::Get().pendingComposition = ToUtf8(ToUtf16(utf8));
}

// Queued like any other event, so it keeps its place after the presses reported before it, and
// nothing is released at the moment of the call.
void InputEvents::ReleaseAll() { Queue("InputEvents::ReleaseAll", {Kind::ReleaseAll}); }

std::size_t InputEvents::PendingCount() {
    ENGINE_ASSERT_MAIN_THREAD("InputEvents::PendingCount");
    return InputState::Get().PendingCount();
}

}  // namespace Engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/EnumInfo.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// What a queued keyboard event is: a key press, or a command the platform asks the focused
// control first to validate, then to execute ("SelectAll", "Copy", ...).
enum class EventType { KeyDown = 0, ValidateCommand = 1, ExecuteCommand = 2 };
ENGINE_ENUM(EventType, KeyDown, ValidateCommand, ExecuteCommand)

// The modifier keys held with an event; Command is the macOS command key.
enum class EventModifiers : unsigned { None = 0, Shift = 1, Control = 2, Alt = 4, Command = 8 };

constexpr EventModifiers operator|(EventModifiers a, EventModifiers b) {
    return static_cast<EventModifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasModifier(EventModifiers set, EventModifiers modifier) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(modifier)) != 0;
}

// One keyboard or command event of the frame, as the focused control reads them. A key press
// carries its key code and the character it typed as one 16-bit unit; typed text arrives as one
// event per unit with KeyCode::None. A key with no character of its own carries 0.
//
// The queue holds the events of one frame: those queued (by the window layer or tests) since the
// previous frame become readable at the start of the next frame's input step, and those nobody
// pops are gone a frame later. Main thread only; engine shutdown empties it.
class Event {
public:
    // At most this many events wait for a frame; later ones are dropped with a warning.
    static constexpr std::size_t MaxPending = 10000;

    EventType type = EventType::KeyDown;
    KeyCode keyCode = KeyCode::None;
    char16_t character = 0;
    EventModifiers modifiers = EventModifiers::None;
    // Set for command events.
    std::string commandName;

    bool shift() const { return HasModifier(modifiers, EventModifiers::Shift); }
    bool control() const { return HasModifier(modifiers, EventModifiers::Control); }
    bool alt() const { return HasModifier(modifiers, EventModifiers::Alt); }
    bool command() const { return HasModifier(modifiers, EventModifiers::Command); }

    // The character a key types by itself, whatever the keyboard layout: a line feed for Return
    // and the keypad's Enter, a tab for Tab, 0 for the others (letters arrive as typed text).
    static char16_t KeyCharacter(KeyCode key);

    // --- the platform's side

    static void QueueKeyDown(KeyCode key, char16_t character, EventModifiers modifiers = EventModifiers::None);
    // One event per 16-bit unit of the UTF-8 text (ill-formed bytes read as U+FFFD).
    static void QueueText(std::string_view utf8, EventModifiers modifiers = EventModifiers::None);
    // One unit as typed, also half of a surrogate pair.
    static void QueueCharacter(char16_t character, EventModifiers modifiers = EventModifiers::None);
    // ArgumentException for a type that is not a command or an empty name.
    static void QueueCommand(EventType type, std::string name);

    // --- the reader's side

    // Takes the next event of this frame; false when none is left.
    static bool PopEvent(Event& outEvent);
    // Events of this frame not yet popped.
    static std::size_t GetEventCount();
    // Events queued for the next frame.
    static std::size_t PendingCount();
};

}  // namespace Engine

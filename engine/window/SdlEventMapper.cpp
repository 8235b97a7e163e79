/*
 * Translates one SDL event at a time into calls on the engine's input, text and lifecycle classes.
 * Handle sorts by event type and passes keys, fingers and window changes to their own handlers;
 * mouse and touch positions first go through the current View, so the owner must keep that up to
 * date with SetView. The mapper remembers which pointers are down, in mousePointerDown_ and
 * fingers_, so that moves and releases are passed on only for a press it has reported. Losing
 * focus or calling ReleaseAll empties that memory, and late releases are then ignored.
 */
#include "engine/window/SdlEventMapper.h"

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Event.h"
#include "engine/input/InputEvents.h"
#include "engine/input/TouchScreenKeyboard.h"

namespace Engine {
namespace {

// SDL numbers left, middle, right as 1, 2, 3, while the engine has right before middle, so
// subtracting one would swap those two.
std::optional<int> MouseButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return std::nullopt;
    }
}

// The KMOD masks cover the left and right key alike: left Shift with right Ctrl gives Shift |
// Control. Lock keys are left out.
EventModifiers ModifiersOf(std::uint16_t mod) {
    EventModifiers modifiers = EventModifiers::None;
    if (mod & KMOD_SHIFT) modifiers = modifiers | EventModifiers::Shift;
    if (mod & KMOD_CTRL) modifiers = modifiers | EventModifiers::Control;
    if (mod & KMOD_ALT) modifiers = modifiers | EventModifiers::Alt;
    if (mod & KMOD_GUI) modifiers = modifiers | EventModifiers::Command;
    return modifiers;
}

}  // namespace

SdlEventMapper::View SdlEventMapper::View::Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    View view;
    view.windowWidth = windowWidth;
    view.windowHeight = windowHeight;
    view.screenWidth = screenWidth;
    view.screenHeight = screenHeight;
    // With an empty window or screen the scale stays 1 and the offsets 0, which avoids dividing by
    // zero.
    if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return view;
    // The smaller ratio wins so that both sides fit. A 720x1280 screen in a 1280x720 window gives
    // min(1.78, 0.5625) = 0.5625.
    view.scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(screenWidth),
                          static_cast<float>(windowHeight) / static_cast<float>(screenHeight));
    // Half of the spare space goes on either side: in that example (1280 - 720 * 0.5625) / 2 =
    // 437.5 across and 0 down.
    view.offsetX = (static_cast<float>(windowWidth) - static_cast<float>(screenWidth) * view.scale) * 0.5f;
    view.offsetY = (static_cast<float>(windowHeight) - static_cast<float>(screenHeight) * view.scale) * 0.5f;
    return view;
}

// Y is flipped because window rows count down and screen rows count up. With the 0.5625 fit above,
// window point (640, 360) becomes (360, 640). Points on the bars are not clamped, so they land
// outside the screen: x = 0 gives about -778.
Vector2 SdlEventMapper::View::ToScreen(float windowX, float windowY) const {
    const float s = scale > 0 ? scale : 1.0f;
    return {(windowX - offsetX) / s, static_cast<float>(screenHeight) - (windowY - offsetY) / s};
}

std::optional<KeyCode> SdlEventMapper::MapKey(SDL_Keycode key) {
    // The ASCII keys share their numbers.
    if (key > 0 && key < 128) {
        auto code = static_cast<KeyCode>(key);
        // Numbers without a KeyCode are refused here, so a cast never yields an undefined key.
        // Backspace, Return and Delete also take this path, as their SDL codes are below 128.
        if (Enums::IsDefined(code)) return code;
        return std::nullopt;
    }
    switch (key) {
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RGUI: return KeyCode::RightCommand;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        default: break;
    }
    // Relies on F1 to F12 being consecutive in both numberings: SDLK_F9 is 8 past SDLK_F1, so it
    // becomes KeyCode::F1 + 8.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(key - SDLK_F1));
    return std::nullopt;
}

bool SdlEventMapper::Handle(const SDL_Event& event) {
    try {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches arrive as finger events; SDL's copies of them as mouse clicks are dropped.
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                const Vector2 position = view_.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                // Raw button state is reported for all five known buttons; the pointer below
                // follows the left one alone.
                if (auto button = MouseButton(event.button.button)) {
                    if (down)
                        InputEvents::MouseDown(*button, position);
                    else
                        InputEvents::MouseUp(*button, position);
                }
                if (event.button.button == SDL_BUTTON_LEFT) {
                    // The flag keeps presses and releases paired. If focus was lost during a drag,
                    // it is already false and the later button release sends no PointerUp.
                    if (down && !mousePointerDown_) {
                        InputEvents::PointerDown(MousePointerId, position);
                        mousePointerDown_ = true;
                    } else if (!down && mousePointerDown_) {
                        InputEvents::PointerUp(MousePointerId, position);
                        mousePointerDown_ = false;
                    }
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                const Vector2 position = view_.ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                InputEvents::MouseMove(position);
                // A pointer exists only while the button is held, so plain hovering moves the
                // mouse but no pointer.
                if (mousePointerDown_) InputEvents::PointerMove(MousePointerId, position);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                InputEvents::Scroll({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                HandleFinger(event.tfinger);
                break;
            case SDL_KEYDOWN:
                HandleKey(event.key, true);
                break;
            case SDL_KEYUP:
                HandleKey(event.key, false);
                break;
            case SDL_TEXTINPUT:
                // A commit ends the input method's composition.
                InputEvents::CompositionString({});
                if (TouchScreenKeyboard::visible())
                    TouchScreenKeyboard::Type(event.text.text);
                else
                    Event::QueueText(event.text.text, ModifiersOf(static_cast<std::uint16_t>(SDL_GetModState())));
                break;
            case SDL_TEXTEDITING:
                // Text still being composed is only shown as such; it counts as typed when
                // SDL_TEXTINPUT brings the commit.
                InputEvents::CompositionString(event.edit.text);
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(event.window);
                break;
            case SDL_APP_LOWMEMORY:
                Application::RaiseLowMemory();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                AppLifecycle::SetPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                AppLifecycle::SetPause(false);
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        // An exception from an input listener is logged and the event counts as handled, so the
        // caller's loop goes on and does not take it for a quit.
        Debug::LogException(e);
    }
    return true;
}

// One key can feed three readers: the on-screen keyboard, the queue of key events for text fields,
// and the held-key state. The early returns decide which of them miss it, so the order of the
// blocks matters.
void SdlEventMapper::HandleKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        // Repeats are left out so that holding Escape goes back one step only, while the queued
        // presses below do include them.
        if (down && !key.repeat) InputEvents::BackKey();
        // A focused text field reads the press too: it cancels the edit.
        if (down && !TouchScreenKeyboard::visible()) Event::QueueKeyDown(KeyCode::Escape, 0, ModifiersOf(key.keysym.mod));
        // Escape stops here and never reaches the held-key state.
        return;
    }
    // The desktop has no memory warning of its own: F9 plays the phone's.
    if (sym == LowMemoryKey && down && !key.repeat) Application::RaiseLowMemory();
    // Only the editing keys are taken here. Characters come through SDL_TEXTINPUT, and other keys
    // carry on to the code below.
    if (TouchScreenKeyboard::visible()) {
        // Editing keys belong to the on-screen keyboard while it is up (repeats included).
        if (down && sym == SDLK_BACKSPACE) {
            TouchScreenKeyboard::Backspace();
            return;
        }
        if (down && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
            // Return adds a line in a multi-line keyboard and finishes the input otherwise, also
            // when there is no current keyboard.
            auto keyboard = TouchScreenKeyboard::current();
            if (keyboard && keyboard->multiline())
                TouchScreenKeyboard::Type("\n");
            else
                TouchScreenKeyboard::Done();
            return;
        }
    }
    // Text fields read every press, repeats too, so a held key goes on editing.
    if (down)
        if (auto code = MapKey(sym)) Event::QueueKeyDown(*code, Event::KeyCharacter(*code), ModifiersOf(key.keysym.mod));
    // A repeat is no new press: the held-key state changes once on the way down and once on the
    // way up.
    if (key.repeat) return;
    if (auto code = MapKey(sym)) {
        if (down)
            InputEvents::KeyDown(*code);
        else
            InputEvents::KeyUp(*code);
    }
}

void SdlEventMapper::HandleFinger(const SDL_TouchFingerEvent& finger) {
    // SDL gives finger positions as fractions of the window, so they are scaled to window units
    // before the view converts them.
    const Vector2 position = view_.ToScreen(finger.x * static_cast<float>(view_.windowWidth),
                                            finger.y * static_cast<float>(view_.windowHeight));
    auto found = fingers_.find(finger.fingerId);
    switch (finger.type) {
        case SDL_FINGERDOWN: {
            // A second down for a finger already held would give it two ids.
            if (found != fingers_.end()) return;
            // The smallest id no finger holds.
            int id = 1;
            // Ids start at 1 because 0 is the mouse. With ids 1 and 3 held, a new finger gets 2,
            // so ids stay small however SDL numbers its fingers.
            while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; }))
                ++id;
            fingers_.emplace(finger.fingerId, id);
            InputEvents::PointerDown(id, position);
            break;
        }
        case SDL_FINGERMOTION:
            if (found != fingers_.end()) InputEvents::PointerMove(found->second, position);
            break;
        case SDL_FINGERUP:
            if (found != fingers_.end()) {
                // The id is read from the entry, so the erase has to come after the call.
                InputEvents::PointerUp(found->second, position);
                fingers_.erase(found);
            }
            break;
        default:
            break;
    }
}

void SdlEventMapper::HandleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            AppLifecycle::SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Held pointers end with the focus (AppLifecycle releases them).
            mousePointerDown_ = false;
            // Cleared before SetFocus, so motion or release events that arrive later for these
            // fingers find no entry.
            fingers_.clear();
            AppLifecycle::SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            AppLifecycle::SetPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            AppLifecycle::SetPause(false);
            break;
        default:
            break;
    }
}

// Uses PointerCancel rather than PointerUp, so an interrupted press is not reported as a finished
// one. With nothing held it sends nothing, and a second call is harmless.
void SdlEventMapper::ReleaseAll() {
    if (mousePointerDown_) InputEvents::PointerCancel(MousePointerId);
    for (const auto& entry : fingers_) InputEvents::PointerCancel(entry.second);
    mousePointerDown_ = false;
    fingers_.clear();
}

}  // namespace Engine

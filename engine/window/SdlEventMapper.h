#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <SDL2/SDL_events.h>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// Turns SDL events into the engine's input: the left mouse button drags pointer 0 (the app runs as
// on a phone), touches are pointers 1 and up, Escape is the back key, keys and the wheel go to the
// keyboard and mouse state, typed text and Backspace / Return go to the on-screen keyboard while
// one is up, and window focus and minimising become focus and pause. Key presses (repeats
// included) and typed text (one event per 16-bit unit) also go to the frame's keyboard events
// for text fields, and the input method's composition to Input. F9 and the system's own warning
// raise the low-memory event. Main thread only.
class SdlEventMapper {
public:
    static constexpr SDL_Keycode LowMemoryKey = SDLK_F9;

    // Where the screen sits in the window: window point (x, y) from the top-left corner is screen
    // pixel ((x - offsetX) / scale, screenHeight - (y - offsetY) / scale).
    struct View {
        int windowWidth = 0;
        int windowHeight = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        float offsetX = 0;
        float offsetY = 0;
        float scale = 1;

        // The screen scaled to fit the window, centred.
        static View Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
        Vector2 ToScreen(float windowX, float windowY) const;
    };

    // The pointer id of the mouse's left button.
    static constexpr int MousePointerId = 0;

    void SetView(const View& view) { view_ = view; }
    const View& view() const { return view_; }

    // False for a request to quit (the window was closed).
    bool Handle(const SDL_Event& event);
    // Ends held pointers (the window goes away).
    void ReleaseAll();

    // The engine key of an SDL key, if it has one.
    static std::optional<KeyCode> MapKey(SDL_Keycode key);

private:
    void HandleKey(const SDL_KeyboardEvent& key, bool down);
    void HandleFinger(const SDL_TouchFingerEvent& finger);
    void HandleWindow(const SDL_WindowEvent& window);

    View view_;
    bool mousePointerDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace Engine

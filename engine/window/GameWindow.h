#pragma once

#include <string>

namespace Engine {

// The desktop window that shows the frames: the screen (ScreenBuffer) scaled to fit the window,
// kept in proportion, centred on black. While open it reads the window's events at the start of
// every frame (SdlEventMapper), shows each frame after it is drawn, turns SDL text input on while
// the on-screen keyboard is up or a text field asks for the input method, and serves the
// clipboard; closing the window quits the application. While it is open the platform has no
// on-screen keyboard (the hardware keys edit). Main thread only.
class GameWindow {
public:
    // Opens a window sized to the screen, scaled down to fit the display. False (with a warning)
    // when there is no display or SDL cannot make a window.
    static bool Open(const std::string& title = "Plumetta");
    static bool isOpen();
    static void Close();

    // The window's events, one frame's worth; FramePhase::Input runs it before the input update.
    static void PumpEvents();
    // Shows the screen buffer; FramePhase::Render runs it after the frame's drawing.
    static void Present();
};

}  // namespace Engine

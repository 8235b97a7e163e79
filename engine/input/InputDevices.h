#pragma once

namespace Engine {

// Which kinds of input device the platform has. As on a phone, a touch screen and nothing else,
// until the window layer says otherwise (the desktop window has a mouse and a keyboard, and a
// touch screen only when one is attached). Engine shutdown puts back the phone's set. Main thread
// only.
class InputDevices {
public:
    static bool touchscreen();
    static bool mouse();
    static bool keyboard();
    static void SetPresent(bool touchscreen, bool mouse, bool keyboard);
};

}  // namespace Engine

/*
 * Holds three presence flags in one process-wide object, which the window layer overwrites as a
 * set and shutdown returns to the touch-only defaults.
 */
#include "engine/input/InputDevices.h"

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"

namespace Engine {
namespace {

struct InputDeviceSet {
    InputDeviceSet() : shutdown(Application::OnShutdown([this] { ResetToPhone(); })) {}
    // Must match the initial values of the fields below, or the set after a shutdown would differ
    // from the one at start-up.
    void ResetToPhone() {
        touchscreen = true;
        mouse = false;
        keyboard = false;
    }

    bool touchscreen = true;
    bool mouse = false;
    bool keyboard = false;
    PlayerLoopRegistration shutdown;
};

InputDeviceSet& InputDeviceSetOf(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    static InputDeviceSet devices;
    return devices;
}

}  // namespace

bool InputDevices::touchscreen() { return InputDeviceSetOf("InputDevices::touchscreen").touchscreen; }

bool InputDevices::mouse() { return InputDeviceSetOf("InputDevices::mouse").mouse; }

bool InputDevices::keyboard() { return InputDeviceSetOf("InputDevices::keyboard").keyboard; }

// Replaces all three flags, so a caller reporting one new device must pass the present state of
// the other two as well.
void InputDevices::SetPresent(bool touchscreen, bool mouse, bool keyboard) {
    auto& devices = InputDeviceSetOf("InputDevices::SetPresent");
    devices.touchscreen = touchscreen;
    devices.mouse = mouse;
    devices.keyboard = keyboard;
}

}  // namespace Engine

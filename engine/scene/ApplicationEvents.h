#pragma once

namespace Engine {

// Delivers app focus and pause changes to behaviours (OnApplicationFocus / OnApplicationPause on
// every enabled MonoBehaviour). The window and input layer call these when the state changes.
class ApplicationEvents {
public:
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool paused);
};

}  // namespace Engine

#pragma once

#include <functional>

#include "engine/core/PlayerLoop.h"

namespace Engine {

// The frame loop. Each frame: time advances, posted work drains, then every FramePhase runs in order.
class Application {
public:
    // Runs one frame whose unscaled length is `unscaledDelta` seconds.
    static void Frame(double unscaledDelta);

    // Runs frames paced on the real clock at the target frame rate until Quit (or maxFrames, when >= 0),
    // then shuts down; returns the exit code given to Quit (0 otherwise). Each frame is as long as
    // the real time since the last one, or Time::captureDeltaTime() when that is set.
    static int Run(int maxFrames = -1);
    static void Quit(int exitCode = 0);
    static bool isQuitRequested();

    // The platform's warning that memory runs low. Hooks run in the order they were added, on the
    // main thread, each time it is raised; a hook that throws is logged and the rest still run.
    // Registrations end with the next engine shutdown.
    static PlayerLoopRegistration OnLowMemory(std::function<void()> hook);
    // Raised by the window (a key of the desktop window, or the system's own warning) and by tests.
    static void RaiseLowMemory();

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);  // <= 0: as fast as possible

    // Ends everything still pending (awaits are abandoned, objects destroyed, per-frame callbacks of
    // lifetime UntilShutdown removed), drains posted work and resets frame time. The test clock calls
    // it around every test.
    static void Shutdown();
    // Called by Shutdown, lower order first. Engine systems reset their state here.
    static PlayerLoopRegistration OnShutdown(std::function<void()> hook, int order = 0);
    static bool isShuttingDown();
};

}  // namespace Engine

#pragma once

namespace Engine {

// Frame time as the game engine reports it. Written only by the frame loop.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Seconds since start-up on the real clock; also moves between frames.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);

private:
    friend class Application;
    static void BeginFrame(double unscaledDelta);
    static void Reset();
};

}  // namespace Engine

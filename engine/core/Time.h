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
    // When above zero, every frame of Application::Run is this many unscaled seconds long whatever
    // real time passed, so a run of N frames plays the same on every machine (headless runs,
    // recordings). Zero, the default, uses real frame time. Reset when the engine shuts down.
    // ArgumentOutOfRangeException for a negative, infinite or NaN value.
    static double captureDeltaTime();
    static void SetCaptureDeltaTime(double seconds);

private:
    friend class Application;
    static void BeginFrame(double unscaledDelta);
    static void Reset();
};

}  // namespace Engine

/*
 * Drives the engine frame by frame and takes it down again. Run paces calls to Frame by the real
 * clock and ends in Shutdown, which runs the hooks, drains posted work and puts the shared
 * LoopState back to its defaults.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

struct LoopState {
    bool quitRequested = false;
    int exitCode = 0;
    int targetFrameRate = 60;
    bool shuttingDown = false;
};

LoopState loop;

// Created on first use, so a hook can be added during static initialisation.
UpdateList& ShutdownHooks() {
    static UpdateList hooks;
    return hooks;
}

UpdateList& LowMemoryHooks() {
    static UpdateList hooks;
    return hooks;
}

// The game clock never jumps by more than this in one frame of the real loop.
constexpr double maximumDeltaTime = 1.0 / 3.0;

}  // namespace

void Application::Frame(double unscaledDelta) {
    ENGINE_ASSERT_MAIN_THREAD("Application::Frame");
    Time::BeginFrame(unscaledDelta);
    MainThread::Drain();
    for (const auto& phase : Enums::Members<FramePhase>()) PlayerLoop::RunPhase(phase.value);
}

int Application::Run(int maxFrames) {
    ENGINE_ASSERT_MAIN_THREAD("Application::Run");
    loop.quitRequested = false;
    loop.exitCode = 0;
    double last = Clocks::RealSeconds();
    // No earlier frame exists to measure, so the first one gets the nominal length, 1/60 s at the
    // default rate.
    double delta = loop.targetFrameRate > 0 ? 1.0 / loop.targetFrameRate : 0.0;
    for (int frame = 0; !loop.quitRequested && (maxFrames < 0 || frame < maxFrames); ++frame) {
        const double capture = Time::captureDeltaTime();
        // A 2 s stall counts as 1/3 s; a set capture length is used as it is.
        Frame(capture > 0 ? capture : std::min(delta, maximumDeltaTime));
        if (loop.targetFrameRate > 0) {
            // Sleeps for what the frame left over: at 60 frames a second, 5 ms of work leaves
            // about 11.7 ms.
            double next = last + 1.0 / loop.targetFrameRate;
            double wait = next - Clocks::RealSeconds();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        double now = Clocks::RealSeconds();
        // Measured after the sleep, so the wait is part of the next frame's length.
        delta = now - last;
        last = now;
    }
    // Read before Shutdown, which resets it.
    int code = loop.exitCode;
    Shutdown();
    return code;
}

void Application::Quit(int exitCode) {
    loop.quitRequested = true;
    loop.exitCode = exitCode;
}

bool Application::isQuitRequested() { return loop.quitRequested; }
int Application::targetFrameRate() { return loop.targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { loop.targetFrameRate = framesPerSecond; }

void Application::Shutdown() {
    ENGINE_ASSERT_MAIN_THREAD("Application::Shutdown");
    // A hook that calls Shutdown again returns here instead of starting over.
    if (loop.shuttingDown) return;
    loop.shuttingDown = true;
    ShutdownHooks().Run();
    // Work posted by finishing transfers may post more; a bounded number of rounds ends it.
    for (int round = 0; round < 100 && MainThread::Drain() > 0; ++round) {
    }
    // The second run clears what the drained work set up after the first.
    ShutdownHooks().Run();
    PlayerLoop::EndShutdownScoped();
    LowMemoryHooks().EndShutdownScoped();
    Time::Reset();
    // Comes last: it drops shuttingDown and also returns the target frame rate to 60.
    loop = LoopState{};
}

PlayerLoopRegistration Application::OnShutdown(std::function<void()> hook, int order) {
    return ShutdownHooks().Add(std::move(hook), order);
}

PlayerLoopRegistration Application::OnLowMemory(std::function<void()> hook) {
    return LowMemoryHooks().Add(std::move(hook), 0, PlayerLoopLifetime::UntilShutdown);
}

void Application::RaiseLowMemory() {
    ENGINE_ASSERT_MAIN_THREAD("Application::RaiseLowMemory");
    LowMemoryHooks().Run();
}

bool Application::isShuttingDown() { return loop.shuttingDown; }

}  // namespace Engine

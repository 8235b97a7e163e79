/*
 * Keeps the frame clock in one record that BeginFrame() moves on and the getters read. Sums are
 * held as doubles and narrowed to float only on return, so float rounding does not build up over a
 * long run. The realtime getters bypass the record and ask Clocks. No lock guards the record.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

struct FrameTime {
    double delta = 0;
    double unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    double timeScale = 1;
    double captureDelta = 0;
    int frameCount = 0;
};

FrameTime state;

}  // namespace

float Time::deltaTime() { return static_cast<float>(state.delta); }
float Time::unscaledDeltaTime() { return static_cast<float>(state.unscaledDelta); }
float Time::time() { return static_cast<float>(state.time); }
double Time::timeAsDouble() { return state.time; }
float Time::unscaledTime() { return static_cast<float>(state.unscaledTime); }
double Time::unscaledTimeAsDouble() { return state.unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(Clocks::RealSeconds()); }
double Time::realtimeSinceStartupAsDouble() { return Clocks::RealSeconds(); }
int Time::frameCount() { return state.frameCount; }
float Time::timeScale() { return static_cast<float>(state.timeScale); }

double Time::captureDeltaTime() { return state.captureDelta; }

void Time::SetCaptureDeltaTime(double seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well.
    if (!(seconds >= 0) || std::isinf(seconds))
        throw ArgumentOutOfRangeException("seconds", "The capture frame time must be zero or a positive number of seconds.");
    state.captureDelta = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0)) throw ArgumentOutOfRangeException("scale", "Time scale must be zero or positive.");
    state.timeScale = scale;
}

void Time::BeginFrame(double unscaledDelta) {
    // A negative step counts as zero, which keeps both running times from going backwards.
    if (unscaledDelta < 0) unscaledDelta = 0;
    state.unscaledDelta = unscaledDelta;
    // At scale 0.5 a frame of 0.02 s adds 0.01 to time and 0.02 to unscaledTime.
    state.delta = unscaledDelta * state.timeScale;
    state.time += state.delta;
    state.unscaledTime += unscaledDelta;
    ++state.frameCount;
}

// Also puts the time scale back to 1 and the capture step to 0.
void Time::Reset() { state = FrameTime{}; }

}  // namespace Engine

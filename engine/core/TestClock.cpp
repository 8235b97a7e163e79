/*
 * Replaces the engine's clock source for as long as it lives and runs frames on request. The frame
 * helpers all end in Advance(), while PumpUntil() waits by the machine's steady clock.
 */
#include "engine/core/TestClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"

namespace Engine {

// Saves the current source before replacing it. Nested clocks must therefore be destroyed in
// reverse order.
TestClock::TestClock(std::int64_t wallTicksUtc) : wallTicks_(wallTicksUtc), previous_(&Clocks::Source()) {
    Application::Shutdown();
    Clocks::SetSource(this);
}

TestClock::~TestClock() {
    Application::Shutdown();
    Clocks::SetSource(previous_);
}

void TestClock::Advance(double delta) {
    // The clocks move first, so code run by the frame already sees the new time.
    AdvanceRealTime(delta);
    Application::Frame(delta);
}

void TestClock::AdvanceFrames(int frames, double delta) {
    for (int i = 0; i < frames; ++i) Advance(delta);
}

// Needs a positive delta. With 0.25, 1 second takes 4 frames and 1.1 seconds take 5.
void TestClock::AdvanceSeconds(double seconds, double delta) {
    // Count whole frames so rounding never adds or drops one.
    int frames = static_cast<int>(std::ceil(seconds / delta - 1e-9));
    AdvanceFrames(std::max(frames, 0), delta);
}

void TestClock::AdvanceRealTime(double seconds) {
    realSeconds_ += seconds;
    wallTicks_ += static_cast<std::int64_t>(std::llround(seconds * Clocks::TicksPerSecond));
}

void TestClock::SetWallTicks(std::int64_t ticksUtc) { wallTicks_ = ticksUtc; }

bool TestClock::PumpUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration<double>(realTimeoutSeconds);
    for (;;) {
        MainThread::Drain();
        if (done()) return true;
        auto left = duration<double>(deadline - steady_clock::now()).count();
        if (left <= 0) return false;
        // Waits in short slices so that a condition that changes without posted work is noticed
        // too.
        MainThread::WaitForWork(std::min(left, 0.05));
    }
}

}  // namespace Engine

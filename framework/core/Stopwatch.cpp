/*
 * Adds up finished runs in ticks and, while running, adds the time since the latest start. Started
 * at 10 s, stopped at 12 and started again at 20, it shows 5 s at 23.
 */
#include "framework/core/Stopwatch.h"

#include <cmath>

#include "engine/core/Clock.h"

namespace Brivel {

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    // A second Start must not move the starting point, or the time of the current run would be
    // lost.
    if (running_) return;
    startSeconds_ = Engine::Clocks::RealSeconds();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    stoppedTicks_ += RunningTicks();
    running_ = false;
}

void Stopwatch::Reset() {
    running_ = false;
    stoppedTicks_ = 0;
}

void Stopwatch::Restart() {
    stoppedTicks_ = 0;
    startSeconds_ = Engine::Clocks::RealSeconds();
    running_ = true;
}

std::int64_t Stopwatch::RunningTicks() const {
    const double seconds = Engine::Clocks::RealSeconds() - startSeconds_;
    // The real clock only moves forward, but a replaced clock source may start lower.
    if (!(seconds > 0)) return 0;
    return std::llround(seconds * static_cast<double>(Engine::TimeSpan::TicksPerSecond));
}

std::int64_t Stopwatch::ElapsedTicks() const { return stoppedTicks_ + (running_ ? RunningTicks() : 0); }

Engine::TimeSpan Stopwatch::Elapsed() const { return Engine::TimeSpan(ElapsedTicks()); }

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    // Integer division drops the fraction, so 1.9 ms reads as 1.
    return ElapsedTicks() / Engine::TimeSpan::TicksPerMillisecond;
}

}  // namespace Brivel

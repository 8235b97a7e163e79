#pragma once

#include <cstdint>

namespace Engine {

// Every timeout in the engine names the clock it runs on.
//   Game      scaled game time (Time::time), frozen while paused or at time scale 0
//   Unscaled  game time ignoring the time scale (Time::unscaledTime)
//   Real      seconds since start-up (Time::realtimeSinceStartup), also between frames
//   Wall      the UTC calendar clock (DateTime::UtcNow)
enum class Clock { Game, Unscaled, Real, Wall };

// Where real and wall time come from: the machine's clocks, or the test clock.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual double RealSeconds() = 0;      // seconds since start-up
    virtual std::int64_t WallTicks() = 0;  // UTC, 100-ns ticks since 0001-01-01
};

// A moment on one clock, for timeouts checked once per frame.
class Deadline {
public:
    // `seconds` from now; zero or less is reached at once. Infinity, and a moment past what the
    // clock can count (the wall clock ends with the year 9999), never comes. NaN throws
    // ArgumentException.
    static Deadline After(double seconds, Clock clock);
    bool Reached() const;
    bool IsNever() const { return never_; }
    Clock clock() const { return clock_; }

private:
    Clock clock_ = Clock::Game;
    bool never_ = false;
    double seconds_ = 0;       // Game, Unscaled, Real
    std::int64_t ticks_ = 0;   // Wall, exact
};

namespace Clocks {

double RealSeconds();
std::int64_t WallTicks();
// Seconds on the named clock; Wall gives seconds since 0001-01-01 UTC.
double Now(Clock clock);

// Replaces the source (nullptr restores the machine's clocks). Main thread only.
void SetSource(ClockSource* source);
ClockSource& Source();

// The last tick the wall clock can show: 9999-12-31 23:59:59.9999999.
inline constexpr std::int64_t MaxWallTicks = 3155378975999999999LL;
// Ticks between 0001-01-01 and 1970-01-01.
inline constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
inline constexpr std::int64_t TicksPerSecond = 10000000LL;

}  // namespace Clocks
}  // namespace Engine

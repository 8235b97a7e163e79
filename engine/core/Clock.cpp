/*
 * Gives the current time on four clocks and turns a wait in seconds into a moment that can be
 * polled. Real and wall time pass through one replaceable source, while game and unscaled time are
 * read from Time. A deadline fixes its target when it is made and later compares it with a fresh
 * reading, so replacing the source also affects real and wall deadlines already running.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

namespace Engine::Clocks {
namespace {

class MachineClock final : public ClockSource {
public:
    double RealSeconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    std::int64_t WallTicks() override {
        auto since1970 = std::chrono::system_clock::now().time_since_epoch();
        return UnixEpochTicks +
               std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since1970)
                   .count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

MachineClock& Machine() {
    static MachineClock clock;
    return clock;
}

// Not owned: a source set here must outlive its use, and null selects the machine's clocks.
ClockSource* current = nullptr;

}  // namespace

ClockSource& Source() { return current ? *current : Machine(); }
void SetSource(ClockSource* source) { current = source; }
double RealSeconds() { return Source().RealSeconds(); }
std::int64_t WallTicks() { return Source().WallTicks(); }

double Now(Clock clock) {
    switch (clock) {
        case Clock::Game: return Time::timeAsDouble();
        case Clock::Unscaled: return Time::unscaledTimeAsDouble();
        case Clock::Real: return RealSeconds();
        // Near 6.4e10 seconds, the present day, a double moves in steps of about 7.6 microseconds,
        // which is why Deadline compares integer ticks on this clock.
        case Clock::Wall: return static_cast<double>(WallTicks()) / static_cast<double>(TicksPerSecond);
    }
    return 0;
}

}  // namespace Engine::Clocks

namespace Engine {

namespace {
// Frame times are sums of deltas: allow for the rounding of those sums.
constexpr double tolerance = 1e-7;
}  // namespace

Deadline Deadline::After(double seconds, Clock clock) {
    if (std::isnan(seconds)) throw ArgumentException("The time to wait is not a number.", "seconds");
    Deadline d;
    d.clock_ = clock;
    if (clock == Clock::Wall) {
        // In double first: only a span the tick count can hold is converted.
        const double span = seconds * static_cast<double>(Clocks::TicksPerSecond);
        const std::int64_t now = Clocks::WallTicks();
        // A target before tick 0 is pinned to 0, so minus infinity is reached at once and stays
        // out of the integer cast below.
        if (span <= -static_cast<double>(now))
            d.ticks_ = 0;
        else if (span > 0 && span > static_cast<double>(Clocks::MaxWallTicks - now))
            d.never_ = true;
        else
            d.ticks_ = now + static_cast<std::int64_t>(span);
    } else {
        d.seconds_ = Clocks::Now(clock) + seconds;
        d.never_ = d.seconds_ == std::numeric_limits<double>::infinity();
    }
    return d;
}

bool Deadline::Reached() const {
    // Must come first: a wall deadline that never comes keeps ticks_ at 0 and would otherwise
    // count as reached.
    if (never_) return false;
    if (clock_ == Clock::Wall) return Clocks::WallTicks() >= ticks_;
    // Ten steps of 0.1 add up to 0.9999999999999999, which still reaches a deadline at 1.
    return Clocks::Now(clock_) >= seconds_ - tolerance;
}

}  // namespace Engine

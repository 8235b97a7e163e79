#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Clock.h"

namespace Engine {

// Drives the engine in tests: frames advance only when the test says, and game, real and wall time
// move together by the frame's delta. Constructing one starts from a clean engine state; destroying
// it shuts the engine down (pending awaits end cancelled) and restores the machine's clocks.
class TestClock final : public ClockSource {
public:
    static constexpr double DefaultDelta = 1.0 / 60.0;
    // 2026-01-01 00:00:00 UTC.
    static constexpr std::int64_t DefaultWallTicks = 639028224000000000LL;

    explicit TestClock(std::int64_t wallTicksUtc = DefaultWallTicks);
    ~TestClock() override;
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // One frame of `delta` seconds.
    void Advance(double delta = DefaultDelta);
    void AdvanceFrames(int frames, double delta = DefaultDelta);
    // Frames of `delta` until at least `seconds` have passed.
    void AdvanceSeconds(double seconds, double delta = DefaultDelta);
    // Moves the real and wall clocks without running a frame.
    void AdvanceRealTime(double seconds);
    void SetWallTicks(std::int64_t ticksUtc);

    // Drains posted work (network replies) until `done` holds or `realTimeoutSeconds` of the
    // machine's time pass; game time does not move. Returns whether `done` held.
    bool PumpUntil(const std::function<bool()>& done, double realTimeoutSeconds = 10.0);

    double RealSeconds() override { return realSeconds_; }
    std::int64_t WallTicks() override { return wallTicks_; }

private:
    double realSeconds_ = 0;
    std::int64_t wallTicks_;
    ClockSource* previous_;
};

}  // namespace Engine

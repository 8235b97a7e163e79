#pragma once

#include <cstdint>

#include "engine/core/TimeSpan.h"

namespace Brivel {

// Measures elapsed time on the engine's real clock (seconds since start-up), so the test clock
// drives it like everything else. Starts stopped at zero.
class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    // Stops and goes back to zero.
    void Reset();
    // Back to zero and running.
    void Restart();

    bool IsRunning() const { return running_; }
    Engine::TimeSpan Elapsed() const;
    std::int64_t ElapsedMilliseconds() const;
    std::int64_t ElapsedTicks() const;

private:
    std::int64_t RunningTicks() const;

    bool running_ = false;
    double startSeconds_ = 0;
    std::int64_t stoppedTicks_ = 0;  // time measured up to the last Stop
};

}  // namespace Brivel

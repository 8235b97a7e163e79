#pragma once

#include "engine/core/Time.h"

namespace Engine {

// This frame's length from the double clocks, for whatever runs something to an end time: the
// float deltas would leave it a rounding error short of its end. After a skipped frame or a clock
// that went back, the float deltas stand.
class ExactFrameDelta {
public:
    struct Deltas {
        double game = 0;
        double unscaled = 0;
    };

    // Counts from the clocks as they stand.
    ExactFrameDelta()
        : lastFrame_(Time::frameCount()),
          lastGameTime_(Time::timeAsDouble()),
          lastUnscaledTime_(Time::unscaledTimeAsDouble()) {}

    // For when frame time starts again from zero.
    void Reset() {
        lastFrame_ = 0;
        lastGameTime_ = 0;
        lastUnscaledTime_ = 0;
    }

    // Call once a frame.
    Deltas Next() {
        const int frame = Time::frameCount();
        const double gameTime = Time::timeAsDouble();
        const double unscaledTime = Time::unscaledTimeAsDouble();
        Deltas deltas{Time::deltaTime(), Time::unscaledDeltaTime()};
        if (frame == lastFrame_ + 1 && gameTime >= lastGameTime_ && unscaledTime >= lastUnscaledTime_) {
            deltas.game = gameTime - lastGameTime_;
            deltas.unscaled = unscaledTime - lastUnscaledTime_;
        }
        lastFrame_ = frame;
        lastGameTime_ = gameTime;
        lastUnscaledTime_ = unscaledTime;
        return deltas;
    }

private:
    int lastFrame_;
    double lastGameTime_;
    double lastUnscaledTime_;
};

}  // namespace Engine

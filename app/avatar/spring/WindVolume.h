#pragma once

#include "app/avatar/spring/ForceProvider.h"
#include "engine/core/Vector3.h"

namespace Tamsine {

// Gusting wind in a scene: a wobbling push along the volume's forward axis that travels through
// space in waves, with optional calms between cycles. The clock runs in the Update phase, so the
// frame's spring step sees the frame's wind.
class WindVolume : public ForceProvider {
public:
    static constexpr float PI2 = 6.2831855f;
    static constexpr float fadeRate = 0.25f;

    float weight = 0;
    float strength = 100;
    float amplitude = 1;
    float period = 1.5f;
    float spinPeriod = 1.5f;
    float peakDistance = 0.2f;
    float periodIntervalAbs = 0;
    float periodIntervalRnd = 0;
    float positionalMultiplier = PI2 / 0.2f;
    float currentTime = 0;
    float timeFactor = 0;
    float spinTime = 0;
    Engine::Vector3 offsetVector = Engine::Vector3::zero();
    bool isPeriodInterval = false;
    float periodIntervalTime = 0;
    float periodIntervalTotal = 0;
    float periodFadeOutTime = 0;

    Engine::Vector3 GetForceOnBone(const SpringBone& bone) const override;

    // One frame of the clock, `t` seconds long (Update calls it with the frame's delta).
    void Advance(float t);

protected:
    void Update() override;

private:
    bool IsOff() const;
    void StartCalm(float t);
};

}  // namespace Tamsine

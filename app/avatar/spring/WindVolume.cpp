/*
 * Works out a wind push from a clock and a bone's position. Advance moves the clock, storing the
 * phase and the wobble, and GetForceOnBone only reads that state, so the bones asked between two
 * updates see the same gust, shifted by where they are. When a cycle ends a calm may begin, in
 * which the push fades out and the phases stand still; after it the push fades back in.
 */
#include "app/avatar/spring/WindVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/avatar/spring/SpringBone.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

namespace {

// x + t, less p once the sum reaches p.
float WrapOfWind(float x, float t, float p) {
    // The overshoot is kept: 1.4 + 0.2 with p = 1.5 gives about 0.1, so no time is lost at the
    // wrap.
    const float sum = x + t;
    return sum >= p ? sum - p : sum;
}

}  // namespace

void WindVolume::Update() { Advance(Engine::Time::deltaTime()); }

bool WindVolume::IsOff() const { return weight <= 0.0001f || period <= 0.001f; }

void WindVolume::Advance(float t) {
    if (IsOff()) return;
    // The floor keeps the division below finite when the distance is 0 or negative.
    peakDistance = std::max(peakDistance, 0.0001f);
    positionalMultiplier = PI2 / peakDistance;
    if (isPeriodInterval) {
        periodIntervalTime += t;
        if (periodIntervalTime >= periodIntervalTotal) {
            isPeriodInterval = false;
            periodFadeOutTime = period * fadeRate;
        }
        return;
    }
    if (periodFadeOutTime > 0) periodFadeOutTime -= t;
    // With both interval fields at 0 there are no calms, and the cycle simply wraps.
    if (periodIntervalAbs + periodIntervalRnd > std::numeric_limits<float>::denorm_min() && currentTime + t >= period) {
        StartCalm(t);
        return;
    }
    currentTime = WrapOfWind(currentTime, t, period);
    timeFactor = PI2 * currentTime / period;
    Engine::Vector3 wobble = transform()->up();
    if (std::abs(spinPeriod) > 0.001f) {
        spinTime = WrapOfWind(spinTime, t, spinPeriod);
        const float a = PI2 * spinTime / spinPeriod;
        // The wobble circles in the plane across the forward axis, once per spinPeriod.
        wobble = std::cos(a) * transform()->right() + std::sin(a) * transform()->up();
    }
    offsetVector = amplitude * wobble;
}

void WindVolume::StartCalm(float t) {
    periodIntervalTime = 0;
    periodIntervalTotal = periodIntervalAbs + periodIntervalRnd * Engine::Random::value();
    currentTime = WrapOfWind(currentTime, t, period);
    // A calm of no length (or one so short its quarter is 0) would fade the force by 0/0 and
    // fill every tip with NaN: it is over as soon as it starts.
    if (fadeRate * periodIntervalTotal > 0) {
        isPeriodInterval = true;
    } else {
        isPeriodInterval = false;
        periodFadeOutTime = period * fadeRate;
    }
}

Engine::Vector3 WindVolume::GetForceOnBone(const SpringBone& bone) const {
    float f = weight * strength;
    if (f <= 0.0001f || period <= 0.001f) return Engine::Vector3::zero();
    if (isPeriodInterval) {
        const float quarter = fadeRate * periodIntervalTotal;
        // For a calm of 2 seconds the quarter is 0.5, so the push is halved at 0.25 and gone from
        // 0.5 on. StartCalm never starts a calm whose quarter is 0.
        f *= 1 - std::min(periodIntervalTime, quarter) / quarter;
    } else if (periodFadeOutTime > 0) {
        // The time left runs down to 0, so this factor rises: with a period of 1.5 it goes from 0
        // to 1 within 0.375 seconds.
        f *= 1 - periodFadeOutTime / (fadeRate * period);
    }
    const Engine::Transform* volume = transform();
    const Engine::Vector3 q = volume->InverseTransformPoint(bone.BonePosition());
    const float g = std::sin(timeFactor + std::sin(positionalMultiplier * q.x) + std::cos(positionalMultiplier * q.z));
    const Engine::Vector3 d = volume->forward() + offsetVector * g;
    const float length = d.magnitude();
    if (length <= 0.00001f) return Engine::Vector3::zero();
    // Scaling to unit length means the amplitude bends the direction but adds no strength.
    const Engine::Vector3 u = d / length;
    return {f * u.x * bone.windInfluence, f * u.y * bone.windInfluence, 0};
}

}  // namespace Tamsine

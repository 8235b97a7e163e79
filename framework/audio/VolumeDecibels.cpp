/*
 * Turns one linear volume into decibels, settling the silent cases before the logarithm.
 */
#include "framework/audio/VolumeDecibels.h"

#include <algorithm>
#include <cmath>

namespace Brivel::Audio {

namespace {

constexpr float silenceDecibels = -80.0f;

}  // namespace

float VolumeDecibels(float volume, int muteCount, float minimum, float maximum) {
    // The negated test also catches NaN, for which volume >= 0 is false.
    if (!(volume >= 0) || muteCount > 0) return silenceDecibels;
    if (volume > 1) volume = 1;
    if (volume == 0) return silenceDecibels;
    return std::clamp(20.0f * std::log10(volume), minimum, maximum);
}

}  // namespace Brivel::Audio

/*
 * Turns a group's decibels into a linear gain and multiplies it up the parent chain.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The attenuation range of a group volume.
constexpr float silentDecibels = -80.0f;
constexpr float loudestDecibels = 20.0f;

float DecibelsToGain(float decibels) {
    if (!(decibels > silentDecibels)) return 0.0f;  // NaN is silent too
    return std::pow(10.0f, std::min(decibels, loudestDecibels) / 20.0f);
}

}  // namespace

AudioMixerGroup::AudioMixerGroup(Passkey, std::string name, AudioMixerGroup* parent, AudioMixer* mixer)
    : Object(name), parent_(parent), mixer_(mixer), path_(parent ? parent->path() + "/" + name : name) {}

AudioMixerGroup::~AudioMixerGroup() = default;

float AudioMixerGroup::gain() const {
    float product = 1.0f;
    // Recomputed at each call, so a parent's change needs no notification: Bgm at -20 dB (0.1)
    // under Master at -20 dB gives 0.01. One silent ancestor makes the product 0.
    for (const AudioMixerGroup* group = this; group; group = group->parent_)
        product *= DecibelsToGain(group->volumeDecibels_);
    return product;
}

}  // namespace Engine

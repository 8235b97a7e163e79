#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class AudioMixer;

// One group of a mixer's tree: a named bus whose volume (in decibels) scales every source routed
// to it and every group below it. Made by its mixer only.
class AudioMixerGroup final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Use the mixer.
    AudioMixerGroup(Passkey, std::string name, AudioMixerGroup* parent, AudioMixer* mixer);
    ~AudioMixerGroup() override;

    // The mixer that owns the group.
    AudioMixer* audioMixer() const { return mixer_; }
    // The group above it, null for the tree's root.
    AudioMixerGroup* parent() const { return parent_; }
    // The names from the root down, '/'-separated ("Master/Bgm").
    const std::string& path() const { return path_; }

    // The group's own volume in decibels, 0 unless an exposed parameter sets it.
    float volumeDecibels() const { return volumeDecibels_; }
    // The linear gain a sample routed here gets: the product of the group's and its parents'
    // volumes; -80 dB and below is silence.
    float gain() const;

private:
    friend class AudioMixer;
    void SetVolumeDecibels(float decibels) { volumeDecibels_ = decibels; }

    AudioMixerGroup* parent_;
    AudioMixer* mixer_;
    std::string path_;
    float volumeDecibels_ = 0;
};

}  // namespace Engine

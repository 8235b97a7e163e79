#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Object.h"

namespace Engine {

// The engine's mixer asset: the group tree
//     Master
//     Master/Bgm
//     Master/Jingle
//     Master/Se
// with one exposed decibel parameter per group: "MasterVolume", "BgmVolume", "JingleVolume" and
// "SystemSeVolume". Sources routed to a group (AudioSource::SetOutputAudioMixerGroup) are scaled
// by its volume and its parents'; sources routed nowhere play at full volume. The parameters go
// back to 0 dB at engine shutdown. Main thread only.
class AudioMixer final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // The name the mixer asset is loaded by.
    static constexpr std::string_view AssetName = "AudioMixer";

    // Use Load.
    explicit AudioMixer(Passkey);
    ~AudioMixer() override;

    // The mixer asset of that name (there is one, AssetName), or null.
    static std::shared_ptr<AudioMixer> Load(std::string_view name);

    // Every group whose path contains `subPath`, in tree order ("Master" matches them all).
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    // The groups in tree order, root first.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Sets an exposed parameter (decibels); false when the mixer exposes none of that name.
    bool SetFloat(std::string_view name, float value);
    // The exposed parameter's current value; false (value untouched) when there is none.
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the parameter's default (0 dB); false when there is none of that name.
    bool ClearFloat(std::string_view name);

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* FindExposed(std::string_view name) const;
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent);
    void ClearAll();

    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace Engine

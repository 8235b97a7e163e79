/*
 * Builds a fixed tree of volume groups and maps exposed parameter names onto them. One shared
 * instance is created on the first successful load and handed to later callers. Setting a
 * parameter stores decibels in its group; the mix picks them up when it asks the group for its
 * gain.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"

namespace Engine {

AudioMixer::AudioMixer(Passkey) : Object(std::string(AssetName)) {
    // Parents come first because a group builds its path from its parent's. The raw pointers stay
    // valid as groups_ grows, since the vector moves the shared_ptrs and not the groups.
    AudioMixerGroup* master = AddGroup("Master", nullptr);
    AudioMixerGroup* bgm = AddGroup("Bgm", master);
    AudioMixerGroup* jingle = AddGroup("Jingle", master);
    AudioMixerGroup* se = AddGroup("Se", master);
    exposed_ = {{"MasterVolume", master}, {"BgmVolume", bgm}, {"JingleVolume", jingle}, {"SystemSeVolume", se}};
}

AudioMixer::~AudioMixer() = default;

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view name) {
    ENGINE_ASSERT_MAIN_THREAD("AudioMixer::Load");
    // Checked before the static below, so a wrong name does not create the mixer.
    if (name != AssetName) return nullptr;
    static const std::shared_ptr<AudioMixer> mixer = [] {
        auto created = std::make_shared<AudioMixer>(Passkey());
        // Values set while the app ran are not part of the asset.
        static PlayerLoopRegistration reset =
            Application::OnShutdown([weak = std::weak_ptr<AudioMixer>(created)] {
                // The handler holds a weak_ptr, so it does not itself keep the mixer alive.
                if (auto alive = weak.lock()) alive->ClearAll();
            });
        return created;
    }();
    return mixer;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    groups_.push_back(std::make_shared<AudioMixerGroup>(AudioMixerGroup::Passkey(), name, parent, this));
    return groups_.back().get();
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> matches;
    for (const auto& group : groups_)
        if (group->path().find(subPath) != std::string::npos) matches.push_back(group);
    return matches;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
    for (const auto& parameter : exposed_)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const Exposed* parameter = FindExposed(name);
    if (!parameter) return false;
    // Stored as given, without a range check: 30 reads back as 30 through GetFloat, though the
    // group's gain treats it as 20 dB.
    parameter->group->SetVolumeDecibels(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Exposed* parameter = FindExposed(name);
    if (!parameter) return false;
    value = parameter->group->volumeDecibels();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) { return SetFloat(name, 0.0f); }

void AudioMixer::ClearAll() {
    for (const auto& parameter : exposed_) parameter.group->SetVolumeDecibels(0.0f);
}

}  // namespace Engine

/*
 * Converts linear volumes to decibels and writes them to named mixer parameters, keeping a volume
 * and a mute count per type. Volume changes and mute changes end in the same private write, which
 * reads the mute count, so the count has to be changed before that call. Muting leaves the kept
 * volume alone, and unmuting reads it back from there.
 */
#include "app/audio/AudioVolume.h"

#include "engine/core/Exceptions.h"
#include "framework/audio/VolumeDecibels.h"

namespace Tamsine::Audio {

const std::map<VolumeType, std::string> AudioVolume::ExposedParameter = {
    {VolumeType::Master, "MasterVolume"},
    {VolumeType::Bgm, "BgmVolume"},
    {VolumeType::Jingle, "JingleVolume"},
    {VolumeType::Se, "SystemSeVolume"},
};

// Needs the same keys as the parameter table: both are read with at(), which throws
// std::out_of_range for a missing type.
const std::map<VolumeType, std::pair<float, float>> AudioVolume::VolumeSettings = {
    {VolumeType::Master, {-80.0f, 0.0f}},
    {VolumeType::Bgm, {-80.0f, 0.0f}},
    {VolumeType::Jingle, {-80.0f, 0.0f}},
    {VolumeType::Se, {-80.0f, 0.0f}},
};

AudioVolume::AudioVolume(std::shared_ptr<Engine::AudioMixer> mixer, float masterVolume, float bgmVolume,
                         float jingleVolume, float seVolume)
    : mixer_(std::move(mixer)) {
    if (!mixer_) throw Engine::ArgumentNullException("mixer");
    // Fills both maps before the first volume change, because the later at() calls throw for a
    // missing key instead of adding it.
    for (const auto& [type, name] : ExposedParameter) {
        currentMute_[type] = 0;
        currentVolume_[type] = 1;
    }
    ChangeVolume(VolumeType::Master, masterVolume);
    ChangeVolume(VolumeType::Bgm, bgmVolume);
    ChangeVolume(VolumeType::Jingle, jingleVolume);
    ChangeVolume(VolumeType::Se, seVolume);
}

void AudioVolume::Apply(VolumeType type, float volume) {
    const auto& range = VolumeSettings.at(type);
    mixer_->SetFloat(ExposedParameter.at(type),
                     Brivel::Audio::VolumeDecibels(volume, currentMute_.at(type), range.first, range.second));
}

void AudioVolume::ChangeVolume(VolumeType volumeType, float volume) {
    // The mixer comes first, so an exception there leaves the previously kept volume in place.
    Apply(volumeType, volume);
    currentVolume_.at(volumeType) = volume;
}

float AudioVolume::GetVolume(VolumeType volumeType) const {
    if (currentMute_.at(volumeType) >= 1) return 0;
    return currentVolume_.at(volumeType);
}

void AudioVolume::SetMute(bool mute, const std::vector<VolumeType>& types) {
    for (VolumeType type : types) {
        if (mute) {
            ++currentMute_.at(type);
            Apply(type, 0);
        } else {
            --currentMute_.at(type);
            Apply(type, currentVolume_.at(type));
        }
    }
}

void AudioVolume::SetMute(bool mute) {
    muteValue_ = mute;
    SetMute(mute, {VolumeType::Master});
}

}  // namespace Tamsine::Audio

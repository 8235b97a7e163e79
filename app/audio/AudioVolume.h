#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/audio/VolumeType.h"
#include "engine/audio/AudioMixer.h"

namespace Tamsine::Audio {

// The mixer's four volume parameters driven from linear volumes, with counted muting: a type is
// silent while it was muted more often than unmuted. Volumes are kept as given (not clamped) and
// live only as long as this object. Main thread only.
class AudioVolume {
public:
    // The exposed mixer parameter of each type, and its decibel range.
    static const std::map<VolumeType, std::string> ExposedParameter;
    static const std::map<VolumeType, std::pair<float, float>> VolumeSettings;

    // Every type unmuted, then the four volumes set on the mixer: Master, Bgm, Jingle, Se.
    AudioVolume(std::shared_ptr<Engine::AudioMixer> mixer, float masterVolume, float bgmVolume, float jingleVolume,
                float seVolume);

    // Each reads 0 while its type is muted, else the volume last given.
    float Master() const { return GetVolume(VolumeType::Master); }
    void SetMaster(float volume) { ChangeVolume(VolumeType::Master, volume); }
    float Bgm() const { return GetVolume(VolumeType::Bgm); }
    void SetBgm(float volume) { ChangeVolume(VolumeType::Bgm, volume); }
    float Jingle() const { return GetVolume(VolumeType::Jingle); }
    void SetJingle(float volume) { ChangeVolume(VolumeType::Jingle, volume); }
    float Se() const { return GetVolume(VolumeType::Se); }
    void SetSe(float volume) { ChangeVolume(VolumeType::Se, volume); }

    // The flag last set. Every assignment mutes (or unmutes) Master once more, even a repeated one.
    bool Mute() const { return muteValue_; }
    void SetMute(bool mute);

    // Sets the mixer value for `volume`, then keeps `volume`.
    void ChangeVolume(VolumeType volumeType, float volume);
    // In order: muting counts up and silences the type; unmuting counts down and sets the mixer
    // value for the kept volume.
    void SetMute(bool mute, const std::vector<VolumeType>& types);
    float GetVolume(VolumeType volumeType) const;

private:
    void Apply(VolumeType type, float volume);

    std::map<VolumeType, int> currentMute_;
    std::map<VolumeType, float> currentVolume_;
    std::shared_ptr<Engine::AudioMixer> mixer_;
    bool muteValue_ = false;
};

}  // namespace Tamsine::Audio

#pragma once

#include <map>
#include <memory>
#include <vector>
#include <string>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Exceptions.h"
#include "framework/audio/VolumeDecibels.h"

namespace Brivel::Audio {

// Linear volumes of keyed mixer parameters (T, an enumeration) with counted muting: a key is
// silent while muted more often than unmuted. Volumes are kept as given (not clamped); the mixer
// gets their decibels (see VolumeDecibels). A key not among the items throws KeyNotFoundException.
// Main thread only.
template <class T>
class VolumeCore {
public:
    struct Item {
        T Key;
        std::string MixerName;
        std::pair<float, float> Range;  // minimum and maximum decibels
        float DefaultVolume = 1;
    };

    // Every item starts unmuted at its default volume, set on the mixer in item order.
    VolumeCore(std::shared_ptr<Engine::AudioMixer> mixer, const std::vector<Item>& items) : mixer_(std::move(mixer)) {
        if (!mixer_) throw Engine::ArgumentNullException("mixer");
        for (const Item& item : items) {
            mixerNames_[item.Key] = item.MixerName;
            volumeRange_[item.Key] = item.Range;
            currentVolume_[item.Key] = item.DefaultVolume;
            currentMute_[item.Key] = 0;
            ChangeVolume(item.Key, item.DefaultVolume);
        }
    }

    // Sets the mixer value for `volume`, then keeps `volume`.
    void ChangeVolume(T volumeType, float volume) {
        Apply(volumeType, volume);
        currentVolume_[volumeType] = volume;
    }

    // In array order: muting counts up and silences the key; unmuting counts down and sets the
    // mixer value for the kept volume.
    void SetMute(bool mute, const std::vector<T>& types) {
        for (T type : types) {
            int& count = Find(currentMute_, type);
            if (mute) {
                ++count;
                Apply(type, 0);
            } else {
                --count;
                Apply(type, Find(currentVolume_, type));
            }
        }
    }

    // 0 while muted, else the kept volume.
    float GetVolume(T volumeType) const {
        if (Find(currentMute_, volumeType) >= 1) return 0;
        return Find(currentVolume_, volumeType);
    }

private:
    template <class Map>
    static auto& Find(Map& map, T key) {
        auto it = map.find(key);
        if (it == map.end()) throw Engine::KeyNotFoundException("The given key was not present in the dictionary.");
        return it->second;
    }

    void Apply(T type, float volume) {
        const auto& range = Find(volumeRange_, type);
        mixer_->SetFloat(Find(mixerNames_, type), VolumeDecibels(volume, Find(currentMute_, type), range.first, range.second));
    }

    std::shared_ptr<Engine::AudioMixer> mixer_;
    std::map<T, std::string> mixerNames_;
    std::map<T, std::pair<float, float>> volumeRange_;
    std::map<T, int> currentMute_;
    std::map<T, float> currentVolume_;
};

}  // namespace Brivel::Audio

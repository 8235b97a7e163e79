#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {

namespace Detail {
class AudioMixing;
}

// Plays a clip into the mix, through its output group. The mixer renders every frame (see
// AudioOutput); a source that plays advances its position by the frames rendered.
//
//  - Play starts (or goes on) from the current position; Stop, the end of a clip that does not
//    loop and a new clip put the position back to 0. Pause keeps the position; UnPause goes on.
//  - isPlaying is false while paused.
//  - A source that is not active and enabled does not play: Play logs a warning, and disabling a
//    playing source stops it. With playOnAwake (the default) enabling a source with a clip plays it.
//  - SetScheduledEndTime stops the source when the audio clock reaches that time, to the sample;
//    Play and Stop clear it.
// Main thread only.
class AudioSource final : public MonoBehaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Another clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    // 0 to 1; other values are clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // 0 (most important) to 256; 128 unless set. Other values are clamped.
    int priority() const { return priority_; }
    void SetPriority(int priority);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return outputGroup_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { outputGroup_ = std::move(group); }

    // The playback position in seconds and in frames of the clip. A position outside the clip
    // (or without a clip) sets 0.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    bool isPlaying() const { return state_ == State::Playing; }
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // The audio-clock time (AudioSettings::dspTime) at which the source stops.
    void SetScheduledEndTime(double time) { scheduledEnd_ = time; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Detail::AudioMixing;
    enum class State { Stopped, Playing, Paused };

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> outputGroup_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1;
    int priority_ = 128;
    State state_ = State::Stopped;
    double position_ = 0;  // in frames of the clip
    std::optional<double> scheduledEnd_;
};

}  // namespace Engine

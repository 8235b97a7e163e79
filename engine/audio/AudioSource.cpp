/*
 * Holds one source's playback state, which the mixer reads and advances during a block. The
 * methods here render nothing: they change state, position and scheduled end, and the next block
 * acts on them. The source is registered with the mixer from construction to destruction, playing
 * or not.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixing.h"
#include "engine/core/Debug.h"

namespace Engine {

AudioSource::AudioSource() {
    Detail::AudioDriver::EnsureRunning();
    Detail::AudioMixing::AddSource(this);
}

// The mixer keeps a raw pointer, which must not outlive the source.
AudioSource::~AudioSource() { Detail::AudioMixing::RemoveSource(this); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // The old position counts frames of the old clip, so it is dropped before the swap.
    Stop();
    clip_ = std::move(clip);
}

// NaN fails the comparison and becomes 0.
void AudioSource::SetVolume(float volume) { volume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f; }

void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

float AudioSource::time() const {
    if (!clip_) return 0;
    return static_cast<float>(position_ / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    const double frames = static_cast<double>(seconds) * clip_->frequency();
    // The end itself is accepted: in a 1000-frame clip 1000 stays, while 1001 gives 0.
    position_ = frames >= 0 && frames <= clip_->samples() ? frames : 0.0;
}

int AudioSource::timeSamples() const { return static_cast<int>(position_); }

void AudioSource::SetTimeSamples(int samples) {
    if (!clip_) return;
    position_ = samples >= 0 && samples <= clip_->samples() ? samples : 0;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    if (!clip_) return;
    // The position is left alone, so playing a paused source resumes it.
    state_ = State::Playing;
    scheduledEnd_.reset();
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0;
    scheduledEnd_.reset();
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine

/*
 * Taps the engine's audio output while enabled and forwards blocks to an encoder while recording.
 * The two are independent: without an encoder, blocks are dropped and the clock stands still. The
 * mutex guards the encoder and the clock, which the audio and main threads share.
 */
#include "framework/media/AudioCapture.h"

#include "engine/audio/AudioOutput.h"
#include "framework/media/IPlatformEncoder.h"

namespace Brivel::Media {

AudioCapture::AudioCapture() = default;

AudioCapture::~AudioCapture() {
    // The tap's callback holds a bare this, so it has to be removed before the object goes.
    if (tapId_) Engine::AudioOutput::RemoveOutputTap(tapId_);
}

void AudioCapture::OnEnable() {
    if (tapId_) return;
    tapId_ = Engine::AudioOutput::AddOutputTap(
        [this](std::span<const float> samples, int channels) { OnAudioFilterRead(samples, channels); });
}

void AudioCapture::OnDisable() {
    if (!tapId_) return;
    Engine::AudioOutput::RemoveOutputTap(tapId_);
    tapId_ = 0;
}

void AudioCapture::StartRecording(std::shared_ptr<IPlatformEncoder> encoder) {
    std::lock_guard lock(mutex_);
    platformEncoder_ = std::move(encoder);
    presentationTimeUs_ = 0;
}

void AudioCapture::StopRecording() {
    std::lock_guard lock(mutex_);
    platformEncoder_.reset();
}

void AudioCapture::OnAudioFilterRead(std::span<const float> data, int channels) {
    std::lock_guard lock(mutex_);
    if (!platformEncoder_ || channels <= 0) return;
    const std::int64_t sampleRate = platformEncoder_->Config().AudioSampleRate;
    if (sampleRate <= 0) return;
    const std::int64_t time = presentationTimeUs_;
    const auto frames = static_cast<std::int64_t>(data.size()) / channels;
    // For example, 2048 stereo samples are 1024 frames, which at 48000 Hz add 21333 microseconds,
    // rounded down.
    presentationTimeUs_ += frames * 1'000'000 / sampleRate;
    // Called with the lock held, so StopRecording waits for a running block. The encoder must not
    // call this object's locking methods from here: the mutex is not recursive.
    platformEncoder_->AppendAudioFrame(data, time);
}

std::int64_t AudioCapture::PresentationTimeUs() const {
    std::lock_guard lock(mutex_);
    return presentationTimeUs_;
}

}  // namespace Brivel::Media

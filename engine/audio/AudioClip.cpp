/*
 * Stores a clip's audio as one float array, frame after frame with one value per channel. The
 * Create overloads validate the shape before constructing, so the constructors can rely on it.
 * Reads and writes of a range share RangeStart for their checks, and unloading or destroying a
 * clip empties the array.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

// Starts silent, with every sample at 0. Both factors are widened before multiplying, so the
// product is not computed in int.
AudioClip::AudioClip(Passkey, std::string name, int lengthSamples, int channels, int frequency)
    : Object(std::move(name)),
      lengthSamples_(lengthSamples),
      channels_(channels),
      frequency_(frequency),
      samples_(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f) {}

// Members initialize in declaration order, so lengthSamples_ must stay declared ahead of samples_:
// it reads the vector's size before the move empties it.
AudioClip::AudioClip(Passkey, std::string name, int channels, int frequency, std::vector<float> samples)
    : Object(std::move(name)),
      lengthSamples_(static_cast<int>(samples.size() / static_cast<std::size_t>(channels))),
      channels_(channels),
      frequency_(frequency),
      samples_(std::move(samples)) {}

AudioClip::~AudioClip() = default;

void AudioClip::CheckShape(std::int64_t lengthSamples, int channels, int frequency) {
    if (lengthSamples < 0) throw ArgumentException("The length of a clip cannot be negative.", "lengthSamples");
    if (channels < 1) throw ArgumentException("A clip needs at least one channel.", "channels");
    if (frequency < 1) throw ArgumentException("The frequency of a clip must be at least 1.", "frequency");
    // The product is taken in 64 bits; 100000 frames of 50000 channels make 5000000000 values,
    // which a 32-bit int cannot hold.
    if (lengthSamples * channels > MaxSamples)
        throw ArgumentException("A clip of " + std::to_string(lengthSamples) + " frames of " + std::to_string(channels) +
                                    " channels is too large.",
                                "lengthSamples");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    CheckShape(lengthSamples, channels, frequency);
    return std::make_shared<AudioClip>(Passkey(), std::move(name), lengthSamples, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
    // Checked ahead of CheckShape because the remainder and the division below need a nonzero
    // divisor. With 2 channels, 6 values make 3 frames and 7 are refused.
    if (channels < 1) throw ArgumentException("A clip needs at least one channel.", "channels");
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw ArgumentException("The samples are not whole frames.", "samples");
    CheckShape(static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels)), channels, frequency);
    return std::make_shared<AudioClip>(Passkey(), std::move(name), channels, frequency, std::move(samples));
}

float AudioClip::length() const {
    // Dividing in double keeps the fraction: 22050 frames at 44100 give 0.5.
    return static_cast<float>(static_cast<double>(lengthSamples_) / frequency_);
}

// Also refuses a clip whose data is not loaded, with a different exception from the one for a
// destroyed clip.
void AudioClip::ThrowIfDestroyed() const {
    if (IsDestroyed()) throw NullReferenceException("The AudioClip '" + name() + "' has been destroyed.");
    if (loadState_ != AudioDataLoadState::Loaded)
        throw InvalidOperationException("The AudioClip '" + name() + "' has no audio data loaded.");
}

// The frame count stays, so length() still answers; the changed load state makes data access throw
// before it touches the empty array.
void AudioClip::UnloadAudioData() {
    samples_.clear();
    samples_.shrink_to_fit();
    loadState_ = AudioDataLoadState::Unloaded;
}

// Turns an offset in frames into an index in floats, while count is in floats. For 100 stereo
// frames, offset 90 starts at 180 and leaves room for 20 values. An offset equal to the length
// passes, but only with empty data.
std::size_t AudioClip::RangeStart(std::size_t count, int offsetSamples) const {
    ThrowIfDestroyed();
    if (offsetSamples < 0 || offsetSamples > lengthSamples_)
        throw ArgumentException("The offset lies outside the clip.", "offsetSamples");
    std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    // The offset check keeps start within the array, so this subtraction cannot wrap, whereas
    // start + count might.
    if (count > samples_.size() - start)
        throw ArgumentException("The data reaches past the end of the clip.", "data");
    return start;
}

void AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    std::size_t start = RangeStart(data.size(), offsetSamples);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(start), data.size(), data.begin());
}

// Returns a copy; changes to it reach the clip only through SetData.
std::vector<float> AudioClip::GetData() const {
    ThrowIfDestroyed();
    return samples_;
}

void AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    std::size_t start = RangeStart(data.size(), offsetSamples);
    std::copy(data.begin(), data.end(), samples_.begin() + static_cast<std::ptrdiff_t>(start));
}

// Leaves the load state alone; later data calls are stopped by the IsDestroyed test in
// ThrowIfDestroyed.
void AudioClip::OnDestroyObject() {
    samples_.clear();
    samples_.shrink_to_fit();
}

}  // namespace Engine

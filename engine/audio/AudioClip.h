#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// Sound held in memory as interleaved float samples (frame by frame, each frame one sample per
// channel, nominally in [-1, 1]). Clips are engine objects: Object::Destroy releases the samples,
// handles then read as missing, and sample access on a destroyed clip throws
// NullReferenceException. Main thread only.
// Whether a clip's samples are in memory.
enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

class AudioClip final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // At most this many floats (all channels counted) in one clip: 1 GiB of samples.
    static constexpr std::int64_t MaxSamples = std::int64_t{1} << 28;

    // Use Create.
    AudioClip(Passkey, std::string name, int lengthSamples, int channels, int frequency);
    AudioClip(Passkey, std::string name, int channels, int frequency, std::vector<float> samples);
    ~AudioClip() override;

    // A silent clip of `lengthSamples` frames. ArgumentException for a negative length, fewer than
    // one channel, a frequency below 1, or more than MaxSamples floats.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    // A clip holding `samples` (interleaved, whole frames), taken without a copy. The same errors,
    // and ArgumentException when the samples are not whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

    // Length in frames (samples per channel).
    int samples() const { return lengthSamples_; }
    int channels() const { return channels_; }
    // Frames per second.
    int frequency() const { return frequency_; }
    // Length in seconds.
    float length() const;

    // Copies data.size() floats starting at frame `offsetSamples`. ArgumentException when that
    // range is not inside the clip.
    void GetData(std::span<float> data, int offsetSamples) const;
    // Every float of the clip.
    std::vector<float> GetData() const;
    // Writes data.size() floats starting at frame `offsetSamples`; ArgumentException when they do
    // not fit.
    void SetData(std::span<const float> data, int offsetSamples);

    // The samples for the mixer: empty once destroyed or unloaded.
    std::span<const float> sampleBuffer() const { return samples_; }

    // A clip holds its samples from its creation: Loaded until UnloadAudioData.
    AudioDataLoadState loadState() const { return loadState_; }
    // True when the samples are in memory. An unloaded clip has nothing to read them from again:
    // it stays Unloaded, and its package gives a fresh clip.
    bool LoadAudioData() const { return loadState_ == AudioDataLoadState::Loaded; }
    // Frees the samples; the clip plays silence and its data reads throw from now on.
    void UnloadAudioData();

protected:
    void OnDestroyObject() override;

private:
    static void CheckShape(std::int64_t lengthSamples, int channels, int frequency);
    void ThrowIfDestroyed() const;
    std::size_t RangeStart(std::size_t count, int offsetSamples) const;

    int lengthSamples_;
    int channels_;
    int frequency_;
    std::vector<float> samples_;
    AudioDataLoadState loadState_ = AudioDataLoadState::Loaded;
};

}  // namespace Engine

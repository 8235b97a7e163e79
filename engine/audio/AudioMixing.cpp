/*
 * Keeps the process-wide list of sources and count of listeners, and mixes one block of stereo
 * from them. For each playing source, Mix works out how many frames it may still sound and its
 * gain, then a SourceVoice resamples the clip and adds it to the block. The source's own position
 * is advanced in place, so the next block goes on where this one stopped. Sources that end are
 * stopped here, which also rewinds them.
 */
#include "engine/audio/AudioMixing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"

namespace Engine::Detail {

namespace {

struct MixingRegistry {
    std::vector<AudioSource*> sources;  // every live source, in creation order
    int listeners = 0;
};

MixingRegistry& AudioRegistry() {
    static MixingRegistry registry;
    return registry;
}

}  // namespace

void AudioMixing::AddSource(AudioSource* source) { AudioRegistry().sources.push_back(source); }

void AudioMixing::RemoveSource(AudioSource* source) {
    auto& sources = AudioRegistry().sources;
    // The remaining sources keep their creation order.
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

void AudioMixing::AddListener() { ++AudioRegistry().listeners; }
void AudioMixing::RemoveListener() { --AudioRegistry().listeners; }
int AudioMixing::listenerCount() { return AudioRegistry().listeners; }

namespace {

// One source's share of a block: plays from its position, stops at the clip's end (unless it
// loops) or at its scheduled end, and adds (gain-scaled) into the block.
class SourceVoice {
public:
    // The step is clip frames per output frame: a 22050 Hz clip in a 44100 Hz mix moves by 0.5, so
    // every second output frame falls between two clip frames. Gain is fixed for the whole block.
    SourceVoice(const AudioClip& clip, float gain, int sampleRate)
        : data_(clip.sampleBuffer()),
          frames_(clip.samples()),
          channels_(clip.channels()),
          step_(static_cast<double>(clip.frequency()) / sampleRate),
          gain_(gain) {}

    // Renders up to `count` frames into `stereo`; false once the source has ended.
    bool Render(double& position, bool loop, std::span<float> stereo, std::int64_t count) {
        // A mono clip feeds both sides from channel 0; channels past the second are not heard.
        const int right = channels_ > 1 ? 1 : 0;
        for (std::int64_t i = 0; i < count; ++i) {
            if (position >= frames_) {
                if (!loop) return false;
                // Keeps the fraction so the loop stays in time: in a 100-frame clip, 100.5 becomes
                // 0.5. Mix has already turned away clips of 0 frames, which would make this NaN.
                position = std::fmod(position, static_cast<double>(frames_));
            }
            const auto index = static_cast<std::int64_t>(position);
            const float fraction = static_cast<float>(position - static_cast<double>(index));
            std::int64_t next = index + 1;
            // The last frame blends into the first when looping; otherwise it is held, as there is
            // nothing after it to read.
            if (next >= frames_) next = loop ? 0 : index;
            stereo[2 * i] += gain_ * Sample(index, next, 0, fraction);
            stereo[2 * i + 1] += gain_ * Sample(index, next, right, fraction);
            position += step_;
        }
        // Tested again after the last step, so a clip that finishes exactly with the block ends
        // now and not one block later.
        return loop || position < frames_;
    }

private:
    float Sample(std::int64_t index, std::int64_t next, int channel, float fraction) const {
        const float a = data_[static_cast<std::size_t>(index * channels_ + channel)];
        if (fraction == 0.0f) return a;
        const float b = data_[static_cast<std::size_t>(next * channels_ + channel)];
        return a + (b - a) * fraction;
    }

    std::span<const float> data_;
    std::int64_t frames_;
    int channels_;
    double step_;
    float gain_;
};

}  // namespace

void AudioMixing::Mix(std::span<float> stereo, std::int64_t blockStart, int sampleRate) {
    const auto blockFrames = static_cast<std::int64_t>(stereo.size() / 2);
    const bool audible = AudioRegistry().listeners > 0;
    for (AudioSource* source : AudioRegistry().sources) {
        if (source->state_ != AudioSource::State::Playing || !source->IsAlive()) continue;
        const auto& clip = source->clip_;
        // A clip whose audio data was unloaded has no samples to read.
        if (!clip || !clip->IsAlive() || clip->samples() == 0 || clip->loadState() != AudioDataLoadState::Loaded) {
            // Stopped rather than skipped, so isPlaying turns false and the position returns to 0.
            source->Stop();
            continue;
        }
        std::int64_t count = blockFrames;
        bool endsAtSchedule = false;
        if (source->scheduledEnd_ && !std::isnan(*source->scheduledEnd_)) {
            // Frames left until the scheduled end: an end at 1.0 s is frame 44100, so a block
            // starting at 43900 renders 200 frames and then stops.
            const double left = std::round(*source->scheduledEnd_ * sampleRate) - static_cast<double>(blockStart);
            if (left <= 0) {
                source->Stop();
                continue;
            }
            if (left <= static_cast<double>(blockFrames)) {
                count = static_cast<std::int64_t>(left);
                endsAtSchedule = true;
            }
        }
        // With no listener the gain is 0 but the voice still renders, which keeps positions and
        // ends moving.
        float gain = audible ? source->volume_ : 0.0f;
        if (source->outputGroup_) gain *= source->outputGroup_->gain();
        SourceVoice voice(*clip, gain, sampleRate);
        const bool goesOn = voice.Render(source->position_, source->loop_, stereo, count);
        if (!goesOn || endsAtSchedule) source->Stop();
    }
    // Clamped once after all sources are summed, so the result does not depend on a running limit:
    // 0.8 + 0.8 - 0.7 gives 0.9, not 0.3.
    for (float& sample : stereo) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace Engine::Detail

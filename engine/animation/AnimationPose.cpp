/*
 * Samples clips into poses, blends poses channel by channel and gathers the events a stretch of
 * play passes. A pose is two parallel arrays indexed by channel, where animated marks the values
 * that count; the blends use defaults for a channel without the mark. ClipTime turns a running
 * time into the clip time SampleClip needs. CollectEvents takes the running times themselves,
 * since wrapped ones would hide how many cycles went by.
 */
#include "engine/animation/AnimationPose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationBindingTable.h"
#include "engine/animation/AnimationClip.h"

namespace Engine::Detail {
namespace {

// A frame that spans more cycles than this (a tiny looping clip, a huge step) fires the events of
// the last cycles only.
constexpr double maxEventCycles = 100;

}  // namespace

void AnimationPose::Clear(std::size_t channelCount) {
    values.assign(channelCount, 0.0f);
    animated.assign(channelCount, 0);
}

float ClipTime(const AnimationClip& clip, double time) {
    const double length = clip.length();
    if (length <= 0) return 0;
    if (clip.isLooping()) {
        // fmod keeps the sign of the time: at length 2, -0.5 stays -0.5 and the next line makes it
        // 1.5.
        double wrapped = std::fmod(time, length);
        if (wrapped < 0) wrapped += length;
        return static_cast<float>(wrapped);
    }
    return static_cast<float>(std::clamp(time, 0.0, length));
}

// Writes only this clip's channels and leaves other marks alone, so a reused pose needs a Clear
// first to drop those of an earlier clip.
void SampleClip(const AnimationClip& clip, AnimationBindingTable& table, float clipTime, AnimationPose& pose) {
    const std::vector<int>& channels = table.ChannelsOf(clip);
    if (pose.values.size() < table.channelCount()) {
        pose.values.resize(table.channelCount(), 0.0f);
        pose.animated.resize(table.channelCount(), 0);
    }
    const auto& curves = clip.curves();
    for (std::size_t i = 0; i < curves.size() && i < channels.size(); ++i) {
        const int channel = channels[i];
        if (channel < 0) continue;
        pose.values[static_cast<std::size_t>(channel)] = curves[i].curve.Evaluate(clipTime);
        pose.animated[static_cast<std::size_t>(channel)] = 1;
    }
}

// The output must not be one of the inputs, as it is cleared before they are read. A channel that
// no input with a positive weight animates stays unmarked.
void MixPoses(const std::vector<WeightedPose>& inputs, const std::vector<float>& defaults, AnimationPose& out) {
    const std::size_t count = defaults.size();
    out.Clear(count);
    float total = 0;
    for (const auto& input : inputs)
        if (input.weight > 0) total += input.weight;
    if (total <= 0) return;
    for (std::size_t c = 0; c < count; ++c) {
        bool any = false;
        double sum = 0;
        for (const auto& input : inputs) {
            if (input.weight <= 0) continue;
            const bool has = c < input.pose->animated.size() && input.pose->animated[c];
            any = any || has;
            sum += input.weight * (has ? input.pose->values[c] : defaults[c]);
        }
        if (!any) continue;
        // With default 4, values 10 and 20 at weight 0.25 each sum to 7.5 and the missing 0.5 adds
        // 2, giving 9.5. At weights 1 and 3 the sum 70 is divided by 4, giving 17.5.
        if (total < 1)
            sum += (1 - total) * defaults[c];
        else
            sum /= total;
        out.values[c] = static_cast<float>(sum);
        out.animated[c] = 1;
    }
}

// The pose below must already be sized for the channels in defaults, as it is indexed without a
// check; the layer may be shorter.
void OverridePose(AnimationPose& below, const AnimationPose& layer, float weight, const std::vector<float>& defaults) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    for (std::size_t c = 0; c < defaults.size() && c < layer.animated.size(); ++c) {
        if (!layer.animated[c]) continue;
        const float base = below.animated[c] ? below.values[c] : defaults[c];
        below.values[c] = base + (layer.values[c] - base) * w;
        below.animated[c] = 1;
    }
}

void AddPose(AnimationPose& below, const AnimationPose& layer, const AnimationPose& reference, float weight,
             const std::vector<float>& defaults) {
    for (std::size_t c = 0; c < defaults.size() && c < layer.animated.size(); ++c) {
        if (!layer.animated[c]) continue;
        const float base = below.animated[c] ? below.values[c] : defaults[c];
        const float from = c < reference.animated.size() && reference.animated[c] ? reference.values[c] : defaults[c];
        // Base 5, layer 3 and reference 1 at weight 0.5 give 6.
        below.values[c] = base + (layer.values[c] - from) * weight;
        below.animated[c] = 1;
    }
}

void CollectEvents(const AnimationClip& clip, double from, double to, bool includeFrom,
                   std::vector<AnimationEvent>& out) {
    const auto& events = clip.events();
    if (events.empty()) return;
    const double length = clip.length();
    const bool forward = to >= from;
    // The start is open and the end closed, so back-to-back frames meet an event once: one at 0.5
    // fires for 0 to 0.5 and not again for 0.5 to 1.
    auto passes = [&](double t) {
        if (forward) return (t > from || (includeFrom && t == from)) && t <= to;
        return (t < from || (includeFrom && t == from)) && t >= to;
    };
    // A looping clip of zero length is handled here too, since the cycle numbers below divide by
    // the length.
    if (!clip.isLooping() || length <= 0) {
        if (forward) {
            for (const auto& e : events)
                if (passes(e.time)) out.push_back(e);
        } else {
            for (auto e = events.rbegin(); e != events.rend(); ++e)
                if (passes(e->time)) out.push_back(*e);
        }
        return;
    }
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    double firstCycle = std::floor(low / length);
    const double lastCycle = std::floor(high / length);
    firstCycle = std::max(firstCycle, lastCycle - maxEventCycles);
    if (forward) {
        // At length 2, a play from 1.8 to 4.6 visits cycles 0 to 2 and meets an event at 0.5
        // twice, at 2.5 and 4.5.
        for (double k = firstCycle; k <= lastCycle; ++k)
            for (const auto& e : events)
                if (passes(k * length + e.time)) out.push_back(e);
    } else {
        // Backward play walks both cycles and events in reverse, so they are appended in the order
        // met.
        for (double k = lastCycle; k >= firstCycle; --k)
            for (auto e = events.rbegin(); e != events.rend(); ++e)
                if (passes(k * length + e->time)) out.push_back(*e);
    }
}

}  // namespace Engine::Detail

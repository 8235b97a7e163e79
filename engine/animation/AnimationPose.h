#pragma once

// Internal to engine/animation: poses sampled from clips and blended, shared by animators' layers
// and animation graphs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationEvent.h"

namespace Engine {

class AnimationClip;

namespace Detail {

class AnimationBindingTable;

// Values of the channels some clip animates; the others are not part of the pose.
struct AnimationPose {
    std::vector<float> values;
    std::vector<std::uint8_t> animated;

    void Clear(std::size_t channelCount);
};

// Where in the clip a state or graph node at `time` seconds samples: wrapped for a looping clip,
// clamped to 0..length for one that does not loop.
float ClipTime(const AnimationClip& clip, double time);

// The clip's curves at `clipTime` into `pose` (sized to the table).
void SampleClip(const AnimationClip& clip, AnimationBindingTable& table, float clipTime, AnimationPose& pose);

// Weighted mix of poses: a channel one input lacks takes its default for that input; weights
// under 1 in sum leave the rest to the defaults, weights over 1 are scaled down to 1.
struct WeightedPose {
    const AnimationPose* pose;
    float weight;
};
void MixPoses(const std::vector<WeightedPose>& inputs, const std::vector<float>& defaults, AnimationPose& out);

// A layer over the pose below: override blends toward it by `weight`; additive adds its change
// from `reference` (the same clips at their first frame) times `weight`.
void OverridePose(AnimationPose& below, const AnimationPose& layer, float weight, const std::vector<float>& defaults);
void AddPose(AnimationPose& below, const AnimationPose& layer, const AnimationPose& reference, float weight,
             const std::vector<float>& defaults);

// The clip's events whose times a play from `from` to `to` seconds passes, in the order it meets
// them: `from` itself only when `includeFrom` (a fresh start), `to` always. A looping clip meets its
// events once per cycle.
void CollectEvents(const AnimationClip& clip, double from, double to, bool includeFrom,
                   std::vector<AnimationEvent>& out);

}  // namespace Detail
}  // namespace Engine

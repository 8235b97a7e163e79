#pragma once

#include <memory>
#include <string_view>

namespace Engine {

class AnimationClip;

// What a layer reports of a state it plays. The normalised time counts the state's cycles: 0.5 is
// half way through the first, 2.25 a quarter into the third (a looping clip shows the fraction; one
// that does not loop holds its end from 1 on). A default value describes no state.
class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;
    AnimatorStateInfo(int shortNameHash, int fullPathHash, float normalizedTime, float length, float speed,
                      float speedMultiplier, bool loop)
        : shortNameHash_(shortNameHash),
          fullPathHash_(fullPathHash),
          normalizedTime_(normalizedTime),
          length_(length),
          speed_(speed),
          speedMultiplier_(speedMultiplier),
          loop_(loop) {}

    // The hash of the state's name ("Idle").
    int shortNameHash() const { return shortNameHash_; }
    // The hash of "<layer name>.<state name>" ("Base Layer.Idle").
    int fullPathHash() const { return fullPathHash_; }
    int nameHash() const { return fullPathHash_; }
    float normalizedTime() const { return normalizedTime_; }
    // Seconds of one cycle at speed 1.
    float length() const { return length_; }
    // The state's own speed, and the animator's speed that multiplies it.
    float speed() const { return speed_; }
    float speedMultiplier() const { return speedMultiplier_; }
    bool loop() const { return loop_; }
    // Whether `name` is the state's name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const;

private:
    int shortNameHash_ = 0;
    int fullPathHash_ = 0;
    float normalizedTime_ = 0;
    float length_ = 0;
    float speed_ = 0;
    float speedMultiplier_ = 0;
    bool loop_ = false;
};

// A clip a layer plays and its share of the layer's pose.
struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0;

    AnimatorClipInfo() = default;
    AnimatorClipInfo(std::shared_ptr<AnimationClip> clip, float weight) : clip(std::move(clip)), weight(weight) {}
};

// A cross-fade in progress: how far it has come (0 to 1) and how long it lasts (seconds for a
// fixed-time fade, else cycles of the state it leaves).
class AnimatorTransitionInfo {
public:
    AnimatorTransitionInfo() = default;
    AnimatorTransitionInfo(float normalizedTime, float duration, bool fixedDuration)
        : normalizedTime_(normalizedTime), duration_(duration), fixedDuration_(fixedDuration) {}

    float normalizedTime() const { return normalizedTime_; }
    float duration() const { return duration_; }
    bool hasFixedDuration() const { return fixedDuration_; }

private:
    float normalizedTime_ = 0;
    float duration_ = 0;
    bool fixedDuration_ = false;
};

}  // namespace Engine

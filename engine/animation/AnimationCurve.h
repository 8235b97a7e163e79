#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/animation/Keyframe.h"
#include "engine/animation/WrapMode.h"

namespace Engine {

// A float over time through keys sorted by time. Between two keys the value follows a cubic
// Hermite segment set by the left key's out-tangent and the right key's in-tangent (a step where
// either is infinite); outside the keys the wrap modes apply. No keys reads 0; one key reads its
// value everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; one of two keys at the same time is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A flat line at `value` between the two times.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped move between the two points with flat ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    std::size_t length() const { return keys_.size(); }
    // IndexOutOfRangeException outside 0..length-1.
    const Keyframe& operator[](std::size_t index) const;

    // Inserts the key in time order and returns its index; -1 (nothing added) when a key already
    // sits at that time.
    int AddKey(const Keyframe& key);
    // Replaces the key at `index` and returns where it ended up in time order; a time taken by
    // another key leaves the curve unchanged and returns `index`. IndexOutOfRangeException outside
    // 0..length-1.
    int MoveKey(int index, const Keyframe& key);
    // IndexOutOfRangeException outside 0..length-1.
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    WrapMode preWrapMode() const { return preWrapMode_; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    WrapMode postWrapMode() const { return postWrapMode_; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

    // First and last key times (0 and 0 without keys).
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float WrapTime(float time) const;
    float EvaluateSegment(std::size_t left, float time) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::ClampForever;
    WrapMode postWrapMode_ = WrapMode::ClampForever;
};

}  // namespace Engine

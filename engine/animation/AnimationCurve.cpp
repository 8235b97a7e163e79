/*
 * Builds and samples a float curve over keys kept sorted by time, with one key per time. The
 * factories and both key-taking constructors reach SetKeys, which sorts and drops duplicates;
 * AddKey and MoveKey keep the order for single keys. Evaluate relies on that order: WrapTime folds
 * the time into the key range, a binary search finds the segment and EvaluateSegment blends its
 * two keys.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace Engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so a single key at valueStart remains and
    // valueEnd is dropped.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so of several keys at one time the first given survives the unique step below: times
    // 2, 1, 2 leave the key at 1 and the earlier of the two at 2.
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    keys.erase(
        std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
        keys.end());
    keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](std::size_t index) const {
    if (index >= keys_.size()) throw IndexOutOfRangeException();
    return keys_[index];
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (at != keys_.end() && at->time == key.time) return -1;
    return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) throw IndexOutOfRangeException();
    // Checked before the erase, so a refused move changes nothing and the AddKey below finds its
    // time free.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (static_cast<int>(i) != index && keys_[i].time == key.time) return index;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) throw IndexOutOfRangeException();
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::WrapTime(float time) const {
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float span = end - start;
    if (time >= start && time <= end) return time;
    const WrapMode mode = time < start ? preWrapMode_ : postWrapMode_;
    if (span > 0) {
        // With keys from 1 to 3, time 3.5 lies 2.5 past the start and loops to 1.5; PingPong
        // reflects it to 2.5.
        if (mode == WrapMode::Loop) return start + Mathf::Repeat(time - start, span);
        if (mode == WrapMode::PingPong) return start + Mathf::PingPong(time - start, span);
    }
    return time < start ? start : end;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float t = WrapTime(time);
    // These two returns leave t strictly between the end keys, so the search below has a key on
    // either side and left + 1 exists.
    if (t >= keys_.back().time) return keys_.back().value;
    if (t <= keys_.front().time) return keys_.front().value;
    // The segment whose left key is the last one at or before t.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                        [](float value, const Keyframe& key) { return value < key.time; });
    return EvaluateSegment(static_cast<std::size_t>(right - keys_.begin()) - 1, t);
}

float AnimationCurve::EvaluateSegment(std::size_t left, float time) const {
    const Keyframe& a = keys_[left];
    const Keyframe& b = keys_[left + 1];
    // Must come before the blend, where an infinite tangent times a zero weight would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. From (0, 0) to (2,
    // 4) with both slopes 2, time 0.5 gives 0.5625 + 0.625 - 0.1875 = 1.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine

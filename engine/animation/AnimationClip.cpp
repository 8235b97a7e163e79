/*
 * Holds a clip's curves and time-ordered events, with a length and version derived from them.
 * Edits to either end in Changed, which recomputes the length and raises the version that
 * AnimationBindingTable compares to spot stale channels. Event times are checked before anything
 * is stored, so a rejected call leaves the clip unchanged.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

void ThrowIfBadTime(float time) {
    if (!std::isfinite(time) || time < 0)
        throw ArgumentException("An animation event needs a finite time of 0 or more.", "time");
}

}  // namespace

AnimationClip::AnimationClip(Passkey, std::string name) : Object(std::move(name)) {}

AnimationClip::~AnimationClip() = default;

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name) {
    return std::make_shared<AnimationClip>(Passkey(), std::move(name));
}

void AnimationClip::SetCurve(std::string relativePath, AnimatedType type, std::string propertyName,
                             AnimationCurve curve) {
    CurveBinding binding(std::move(relativePath), std::move(type), std::move(propertyName));
    auto existing =
        std::find_if(curves_.begin(), curves_.end(), [&](const AnimationClipCurve& c) { return c.binding == binding; });
    // An empty curve removes the binding; a replacement keeps its position in the list.
    if (curve.length() == 0) {
        if (existing != curves_.end()) curves_.erase(existing);
    } else if (existing != curves_.end()) {
        existing->curve = std::move(curve);
    } else {
        curves_.push_back(AnimationClipCurve{std::move(binding), std::move(curve)});
    }
    Changed();
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    Changed();
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    for (const auto& e : events) ThrowIfBadTime(e.time);
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
    Changed();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    ThrowIfBadTime(event.time);
    // Inserts after events of equal time, keeping call order: adding 1 to times 0, 1, 1, 2 puts it
    // at index 3.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float time, const AnimationEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
    Changed();
}

void AnimationClip::SetFrameRate(float framesPerSecond) {
    // The negated comparison also rejects NaN, for which every ordering test is false.
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond))
        throw ArgumentOutOfRangeException("framesPerSecond", "A frame rate must be positive.");
    frameRate_ = framesPerSecond;
}

void AnimationClip::SetLooping(bool value) {
    looping_ = value;
    ++version_;
}

void AnimationClip::Changed() {
    float length = 0;
    for (const auto& c : curves_) length = std::max(length, c.curve.endTime());
    // Events are sorted, so the last is the latest: curves ending at 1.5 and an event at 2 give
    // length 2.
    if (!events_.empty()) length = std::max(length, events_.back().time);
    length_ = length;
    ++version_;
}

}  // namespace Engine

/*
 * Sorts and checks the keys of a colour gradient when they are set, so that evaluating can walk
 * them in order of time without checking again. Colour and alpha keys go through the same two
 * templates but stay in separate lists with their own times. Evaluate looks both up at one time
 * and joins the results into a single colour.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace Engine {

namespace {

template <class Key>
void PrepareGradientKeys(std::vector<Key>& keys, const char* name) {
    // An empty list has to be refused here, since EvaluateGradientKeys reads front() and back()
    // unchecked.
    if (keys.empty() || static_cast<int>(keys.size()) > Gradient::MaxKeys)
        throw ArgumentException("A gradient takes 1 to " + std::to_string(Gradient::MaxKeys) + " keys of a kind.", name);
    for (auto& key : keys) key.time = Mathf::Clamp01(key.time);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The two keys around `time` and how far between them it lies (0 .. 1); for Fixed the key at the
// end of the stretch.
template <class Key, class Value, class Get>
Value EvaluateGradientKeys(const std::vector<Key>& keys, float time, GradientMode mode, Get get) {
    // Finds the first key whose time is not below `time`. With keys at 0, 0.5, 0.5 and 1, time 0.5
    // gives the first of the equal pair, while 0.6 blends from the second one with t = 0.1 / 0.5 =
    // 0.2, so equal times make a hard step.
    if (time <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        if (mode == GradientMode::Fixed) return get(keys[i]);
        const float span = keys[i].time - keys[i - 1].time;
        const float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white(), 0}, {Color::white(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Both lists are checked before either member is assigned, so an exception leaves the old
    // gradient whole.
    PrepareGradientKeys(colorKeys, "colorKeys");
    PrepareGradientKeys(alphaKeys, "alphaKeys");
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    PrepareGradientKeys(keys, "colorKeys");
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    PrepareGradientKeys(keys, "alphaKeys");
    alphaKeys_ = std::move(keys);
}

Color Gradient::Evaluate(float time) const {
    // NaN counts as 0; it would fail each comparison in the key search and end up in the blend.
    time = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
    Color color = EvaluateGradientKeys<GradientColorKey, Color>(
        colorKeys_, time, mode_, [](const GradientColorKey& key) { return key.color; });
    // Replaces the alpha blended from the colour keys, which therefore has no effect.
    color.a = EvaluateGradientKeys<GradientAlphaKey, float>(alphaKeys_, time, mode_,
                                                          [](const GradientAlphaKey& key) { return key.alpha; });
    return color;
}

}  // namespace Engine

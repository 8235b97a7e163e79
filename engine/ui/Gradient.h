#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace Engine {

struct GradientColorKey {
    Color color = Color::white();
    // 0 .. 1 along the gradient.
    float time = 0;

    friend bool operator==(const GradientColorKey& a, const GradientColorKey& b) {
        return a.color.Equals(b.color) && a.time == b.time;
    }
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;

    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode {
    // Colours and alphas blend linearly between neighbouring keys.
    Blend = 0,
    // Each stretch takes the key at its end.
    Fixed = 1,
};

// A colour gradient over 0 .. 1: colour keys and, apart from them, alpha keys. A new gradient is
// opaque white from end to end.
class Gradient {
public:
    static constexpr int MaxKeys = 8;

    Gradient();

    // Keys are kept in order of time (equal times in the order given), times clamped to 0 .. 1.
    // ArgumentException for no key or more than MaxKeys of a kind.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    // The colour at `time` (clamped to 0 .. 1): red, green and blue from the colour keys, alpha
    // from the alpha keys; before the first key that key's value, after the last the last one's.
    Color Evaluate(float time) const;

    // The same keys (exactly) and mode.
    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace Engine

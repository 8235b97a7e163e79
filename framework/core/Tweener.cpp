#include "framework/core/Tweener.h"

#include <cmath>
#include <numbers>

namespace Brivel::Tween {

namespace {

constexpr double Pi = std::numbers::pi;

// Back overshoot.
constexpr double c1 = 1.70158;
constexpr double c2 = c1 * 1.525;
constexpr double c3 = c1 + 1;
// Elastic periods.
constexpr double c4 = (2 * Pi) / 3;
constexpr double c5 = (2 * Pi) / 4.5;
// Bounce, entirely in single precision.
constexpr float n1 = 7.5625f;
constexpr float d1 = 2.75f;

float ToFloat(double value) { return static_cast<float>(value); }

}  // namespace

float Tweener::Ease(TweenType type, float t) {
    switch (type) {
        case TweenType::InSine: return EaseInSine(t);
        case TweenType::OutSine: return EaseOutSine(t);
        case TweenType::InOutSine: return EaseInOutSine(t);
        case TweenType::InQuad: return EaseInQuad(t);
        case TweenType::OutQuad: return EaseOutQuad(t);
        case TweenType::InOutQuad: return EaseInOutQuad(t);
        case TweenType::InCubic: return EaseInCubic(t);
        case TweenType::OutCubic: return EaseOutCubic(t);
        case TweenType::InOutCubic: return EaseInOutCubic(t);
        case TweenType::InQuart: return EaseInQuart(t);
        case TweenType::OutQuart: return EaseOutQuart(t);
        case TweenType::InOutQuart: return EaseInOutQuart(t);
        case TweenType::InQuint: return EaseInQuint(t);
        case TweenType::OutQuint: return EaseOutQuint(t);
        case TweenType::InOutQuint: return EaseInOutQuint(t);
        case TweenType::InExpo: return EaseInExpo(t);
        case TweenType::OutExpo: return EaseOutExpo(t);
        case TweenType::InOutExpo: return EaseInOutExpo(t);
        case TweenType::InCirc: return EaseInCirc(t);
        case TweenType::OutCirc: return EaseOutCirc(t);
        case TweenType::InOutCirc: return EaseInOutCirc(t);
        case TweenType::InElastic: return EaseInElastic(t);
        case TweenType::OutElastic: return EaseOutElastic(t);
        case TweenType::InOutElastic: return EaseInOutElastic(t);
        case TweenType::InBack: return EaseInBack(t);
        case TweenType::OutBack: return EaseOutBack(t);
        case TweenType::InOutBack: return EaseInOutBack(t);
        case TweenType::InBounce: return EaseInBounce(t);
        case TweenType::OutBounce: return EaseOutBounce(t);
        case TweenType::InOutBounce: return EaseInOutBounce(t);
        case TweenType::Unset:
        case TweenType::Linear:
            break;
    }
    return t;
}

float Tweener::EaseInSine(float t) { return ToFloat(1 - std::cos((t * Pi) / 2)); }
float Tweener::EaseOutSine(float t) { return ToFloat(std::sin((t * Pi) / 2)); }
float Tweener::EaseInOutSine(float t) { return ToFloat(-(std::cos(Pi * t) - 1) / 2); }

float Tweener::EaseInQuad(float t) { return t * t; }
float Tweener::EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float Tweener::EaseInOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : ToFloat(1 - std::pow(-2.0 * t + 2, 2) / 2);
}

float Tweener::EaseInCubic(float t) { return t * t * t; }
float Tweener::EaseOutCubic(float t) { return ToFloat(1 - std::pow(1.0 - t, 3)); }
float Tweener::EaseInOutCubic(float t) {
    return t < 0.5f ? 4 * t * t * t : ToFloat(1 - std::pow(-2.0 * t + 2, 3) / 2);
}

float Tweener::EaseInQuart(float t) { return t * t * t * t; }
float Tweener::EaseOutQuart(float t) { return ToFloat(1 - std::pow(1.0 - t, 4)); }
float Tweener::EaseInOutQuart(float t) {
    return t < 0.5f ? 8 * t * t * t * t : ToFloat(1 - std::pow(-2.0 * t + 2, 4) / 2);
}

float Tweener::EaseInQuint(float t) { return t * t * t * t * t; }
float Tweener::EaseOutQuint(float t) { return ToFloat(1 - std::pow(1.0 - t, 5)); }
float Tweener::EaseInOutQuint(float t) {
    return t < 0.5f ? 16 * t * t * t * t * t : ToFloat(1 - std::pow(-2.0 * t + 2, 5) / 2);
}

float Tweener::EaseInExpo(float t) { return t == 0 ? 0 : ToFloat(std::pow(2.0, 10.0 * t - 10)); }
float Tweener::EaseOutExpo(float t) { return t == 1 ? 1 : ToFloat(1 - std::pow(2.0, -10.0 * t)); }
float Tweener::EaseInOutExpo(float t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return t < 0.5f ? ToFloat(std::pow(2.0, 20.0 * t - 10) / 2) : ToFloat((2 - std::pow(2.0, -20.0 * t + 10)) / 2);
}

float Tweener::EaseInCirc(float t) { return ToFloat(1 - std::sqrt(1 - std::pow(static_cast<double>(t), 2))); }
float Tweener::EaseOutCirc(float t) { return ToFloat(std::sqrt(1 - std::pow(t - 1.0, 2))); }
float Tweener::EaseInOutCirc(float t) {
    return t < 0.5f ? ToFloat((1 - std::sqrt(1 - std::pow(2.0 * t, 2))) / 2)
                    : ToFloat((std::sqrt(1 - std::pow(-2.0 * t + 2, 2)) + 1) / 2);
}

float Tweener::EaseInElastic(float t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return ToFloat(-std::pow(2.0, 10.0 * t - 10) * std::sin((t * 10.0 - 10.75) * c4));
}
float Tweener::EaseOutElastic(float t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return ToFloat(std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * c4) + 1);
}
float Tweener::EaseInOutElastic(float t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return t < 0.5f ? ToFloat(-(std::pow(2.0, 20.0 * t - 10) * std::sin((20.0 * t - 11.125) * c5)) / 2)
                    : ToFloat((std::pow(2.0, -20.0 * t + 10) * std::sin((20.0 * t - 11.125) * c5)) / 2 + 1);
}

float Tweener::EaseInBack(float t) {
    const double x = t;
    return ToFloat(c3 * x * x * x - c1 * x * x);
}
float Tweener::EaseOutBack(float t) {
    const double x = t - 1.0;
    return ToFloat(1 + c3 * std::pow(x, 3) + c1 * std::pow(x, 2));
}
float Tweener::EaseInOutBack(float t) {
    return t < 0.5f ? ToFloat((std::pow(2.0 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2)
                    : ToFloat((std::pow(2.0 * t - 2, 2) * ((c2 + 1) * (t * 2.0 - 2) + c2) + 2) / 2);
}

float Tweener::EaseInBounce(float t) { return 1 - EaseOutBounce(1 - t); }
float Tweener::EaseOutBounce(float t) {
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5 / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
float Tweener::EaseInOutBounce(float t) {
    return t < 0.5f ? (1 - EaseOutBounce(1 - 2 * t)) / 2 : (1 + EaseOutBounce(2 * t - 1)) / 2;
}

}  // namespace Brivel::Tween

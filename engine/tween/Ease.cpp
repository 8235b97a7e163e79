/*
 * Maps the progress of a tween to its eased progress. EaseEvaluate settles everything outside the
 * open range 0 to 1 itself, then Evaluate computes the chosen curve in double precision, with the
 * bounce curves all built from OutBounce. The functions keep no state.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double backOvershoot = 1.70158;
// Each half of InOutBack covers only half the height, so the overshoot is enlarged to keep the dip
// at about 0.1, the same as InBack's.
constexpr double backInOutOvershoot = backOvershoot * 1.525;
constexpr double elasticStep = 2 * pi / 3;      // period 0.3 on the 10·t scale
constexpr double elasticInOutStep = 2 * pi / 4.5;  // period 0.45

// Four parabolas that meet at 1, where the value touches the end before each rebound; the rebounds
// fall back to 0.75, 0.9375 and 0.984375. As n is d * d, the first arc reaches 1 at t = 1 / d. For
// t = 0.5 the second arc gives 7.5625 * 0.04545 * 0.04545 + 0.75 = 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The second half mirrors the first: -2 * t + 2 falls from 1 at the middle to 0 at the
        // end. t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart: return std::pow(t, 4);
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InQuint: return std::pow(t, 5);
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5);
        case Ease::InOutQuint: return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
        case Ease::InExpo: return std::pow(2, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InBack: return (backOvershoot + 1) * t * t * t - backOvershoot * t * t;
        case Ease::OutBack:
            return 1 + (backOvershoot + 1) * std::pow(t - 1, 3) + backOvershoot * std::pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5 ? std::pow(2 * t, 2) * ((backInOutOvershoot + 1) * 2 * t - backInOutOvershoot) / 2
                           : (std::pow(2 * t - 2, 2) * ((backInOutOvershoot + 1) * (2 * t - 2) + backInOutOvershoot) + 2) / 2;
        // At t = 1 the sine's argument is -0.75 * elasticStep, a quarter period before zero, so
        // the sine is -1 and the curve ends at 1.
        case Ease::InElastic: return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * elasticStep);
        case Ease::OutElastic: return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * elasticStep) + 1;
        case Ease::InOutElastic:
            return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * elasticInOutStep)) / 2
                           : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * elasticInOutStep) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Two half-height bounces joined at 0.5: t = 0.25 gives (1 - 0.765625) / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the listed cases, which then eases linearly.
    return t;
}

}  // namespace

// NaN counts as the start. Evaluate relies on t lying between 0 and 1, which keeps the square
// roots of the circular curves real. The result itself may leave that range with the back and
// elastic curves.
float EaseEvaluate(Ease ease, float t) {
    // The ends are pinned so that a tween lands exactly on its values (expo and elastic only come
    // close there).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(Evaluate(ease, t));
}

}  // namespace Engine

/*
 * Supplies the tween that animates one value: TweenCore decides when to read and render, and
 * ValueTween turns a position into a value for the setter. Each render computes the value afresh
 * from the stored start and end, so rounding errors do not build up over frames.
 */
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

// The value types a tween interpolates, component by component.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, Vector2> ||
                     std::same_as<T, Vector3> || std::same_as<T, Color>;

namespace Detail {

// Unclamped, so back and elastic curves overshoot the end value.
template <TweenValue T>
T TweenLerp(const T& from, const T& to, double t) {
    // Scalars blend in double precision, while the other types take a float factor.
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(from + (to - from) * t);
    else
        return T::LerpUnclamped(from, to, static_cast<float>(t));
}

// A tween of one value reached through a getter and a setter.
template <TweenValue T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, double duration)
        : TweenCore(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

    void ReleaseCallbacks() override {
        TweenCore::ReleaseCallbacks();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    // Runs once, after the delay; later loops and rewinds reuse this start value.
    void Startup() override { start_ = getter_(); }

    void Render(double at, bool atEnd, bool) override {
        const LoopPoint point = Split(at, atEnd);
        // In a Yoyo tween, a quarter of the way through loop 1 gives progress 0.75. Two loops
        // therefore finish on the start value.
        const double progress = IsBackward(point.loop) ? 1 - point.fraction : point.fraction;
        const float eased = EaseEvaluate(ease, static_cast<float>(progress));
        // From 0 to 10, halfway through loop 2 with an eased value of 0.5, the factor is 2.5 and
        // the setter gets 25. The exact comparisons below write the stored ends themselves, free
        // of interpolation rounding.
        if (loopType == LoopType::Incremental && point.loop > 0)
            setter_(TweenLerp(start_, end_, static_cast<double>(point.loop) + eased));
        else if (eased == 1)
            setter_(end_);
        else if (eased == 0)
            setter_(start_);
        else
            setter_(TweenLerp(start_, end_, eased));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace Detail
}  // namespace Engine

#pragma once

#include "engine/core/EnumInfo.h"

namespace Engine {

// The tween library's easing curves. Tweens ease OutQuad unless told otherwise; sequences Linear.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
ENGINE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
            InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
            InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce,
            InOutBounce)

// The eased fraction at `t` (clamped to [0, 1]): exactly 0 at 0 and exactly 1 at 1. Back and elastic
// curves overshoot in between (back by 1.70158, elastic with period 0.3, 0.45 for InOut, amplitude 1).
// An ease that is not a member evaluates as Linear.
float EaseEvaluate(Ease ease, float t);

}  // namespace Engine

#pragma once

#include "app/scenes/FadeType.h"
#include "engine/core/Color.h"

namespace Tamsine {

// How a scene transition looks: the curtain's colour and fade times, and whether the loading
// indicator shows meanwhile. The directions travel with the options; the switcher's fades ignore them.
struct SceneLoadParam {
    static constexpr float DefaultDuration = 0.2f;
    static constexpr Engine::Color DefaultFadeColor{0, 0, 0, 1};
    static const SceneLoadParam DefaultLoadParam;
    static SceneLoadParam CreateDefault() { return DefaultLoadParam; }

    Engine::Color color = DefaultFadeColor;
    float inDuration = DefaultDuration;
    float outDuration = DefaultDuration;
    bool useConnecting = false;
    FadeType inType = FadeType::None;
    FadeType outType = FadeType::None;

    SceneLoadParam() = default;
    SceneLoadParam(Engine::Color color, bool useConnecting);
    SceneLoadParam(float inDuration, float outDuration, Engine::Color color, bool useConnecting);
    SceneLoadParam(float duration, FadeType inType, FadeType outType);
    SceneLoadParam(Engine::Color color, float duration, FadeType inType, FadeType outType);
    SceneLoadParam(Engine::Color color, float inDuration, float outDuration, bool useConnecting, FadeType inType,
                   FadeType outType);
};

}  // namespace Tamsine

/*
 * Builds transition options; the shorter constructors delegate to the six-argument one, which
 * stores its values without checking ranges.
 */
#include "app/scenes/SceneLoadParam.h"

namespace Tamsine {

// Takes the member defaults: black, 0.2 s each way, no indicator, no directions.
const SceneLoadParam SceneLoadParam::DefaultLoadParam{};

SceneLoadParam::SceneLoadParam(Engine::Color color, bool useConnecting)
    : SceneLoadParam(color, DefaultDuration, DefaultDuration, useConnecting, FadeType::None, FadeType::None) {}

SceneLoadParam::SceneLoadParam(float inDuration, float outDuration, Engine::Color color, bool useConnecting)
    : SceneLoadParam(color, inDuration, outDuration, useConnecting, FadeType::None, FadeType::None) {}

// One duration serves both fades: 0.5 gives 0.5 s in and 0.5 s out, in black and without the
// indicator.
SceneLoadParam::SceneLoadParam(float duration, FadeType inType, FadeType outType)
    : SceneLoadParam(DefaultFadeColor, duration, duration, false, inType, outType) {}

SceneLoadParam::SceneLoadParam(Engine::Color color, float duration, FadeType inType, FadeType outType)
    : SceneLoadParam(color, duration, duration, false, inType, outType) {}

SceneLoadParam::SceneLoadParam(Engine::Color color, float inDuration, float outDuration, bool useConnecting,
                               FadeType inType, FadeType outType)
    : color(color),
      inDuration(inDuration),
      outDuration(outDuration),
      useConnecting(useConnecting),
      inType(inType),
      outType(outType) {}

}  // namespace Tamsine

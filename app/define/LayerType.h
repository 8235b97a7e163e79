#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "framework/core/EnumAttribute.h"

namespace Tamsine {

// The layers of the screen stack. Each member carries its canvas sorting order, which is what the
// stack orders layers by: the values themselves are not in that order (Middle 11 sorts at 15,
// Debug 100 at 50).
enum class LayerType : std::int32_t {
    Scene = 0,      // a world-space layer over a scene object; not created at start-up
    Back = 10,      // the base pages
    Middle = 11,    // screens and panels opened over them
    Front = 12,     // dialogs, pop-ups, toasts and editors above those
    Curtain = 13,   // the connection indicator and the scene-change fade
    System = 14,    // system dialogs, the splash and the asset download screen
    Debug = 100,    // debug builds only
};
ENGINE_ENUM(LayerType, Scene, Back, Middle, Front, Curtain, System, Debug)
BRIVEL_ENUM_ATTRIBUTES(LayerType,
    {Scene, IntAttribute(0)},
    {Back, IntAttribute(10)},
    {Middle, IntAttribute(15)},
    {Front, IntAttribute(20)},
    {Curtain, IntAttribute(25)},
    {System, IntAttribute(30)},
    {Debug, IntAttribute(50)})

}  // namespace Tamsine

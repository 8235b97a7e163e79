#pragma once

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// A body part an item may hide, or that the assembly always hides. Of the item-hidden parts only
// Head, HairF and HairB take effect.
enum class HidePart {
    None = 0,
    ArmL = 1,
    HandL = 2,
    UpArmL = 3,
    Head = 4,
    Body = 5,
    LegL = 6,
    FootL = 7,
    LegR = 8,
    FootR = 9,
    ArmR = 10,
    HandR = 11,
    UpArmR = 12,
    HairF = 13,
    HairB = 14,
    Max = 15,
};
ENGINE_ENUM(HidePart, None, ArmL, HandL, UpArmL, Head, Body, LegL, FootL, LegR, FootR, ArmR, HandR, UpArmR, HairF,
            HairB, Max)

}  // namespace Tamsine

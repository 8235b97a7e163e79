#pragma once

#include <string>

#include "engine/core/Color.h"

namespace Brivel::Input {

class ColorUtil {
public:
    // "#AARRGGBB": each channel times 255 in single precision, rounded half to even, as at least two
    // upper-case hexadecimal digits (a channel above 1 gives more).
    static std::string ToHexCode(Engine::Color color);
};

}  // namespace Brivel::Input

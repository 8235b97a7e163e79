#pragma once

#include <string_view>

#include "engine/core/Color.h"

namespace Engine {

// HTML colour texts.
class ColorUtility {
public:
    // "#" with 3 (each digit doubled), 6 or 8 hexadecimal digits in any case (RGB, RRGGBB,
    // RRGGBBAA; alpha 1 unless given), or, without "#", one of the 16 basic colour names (black,
    // silver, gray, white, maroon, red, purple, fuchsia, green, lime, olive, yellow, navy, blue,
    // teal, aqua) in any case. Anything else leaves `color` alone and returns false.
    static bool TryParseHtmlString(std::string_view htmlString, Color& color);
};

}  // namespace Engine

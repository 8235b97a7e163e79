#pragma once

#include "engine/core/Color.h"

namespace Engine {

// The tints a selectable's target graphic takes in each state, multiplied by colorMultiplier and
// faded to over fadeDuration seconds (unscaled).
struct ColorBlock {
    ColorBlock() = default;

    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    static ColorBlock defaultColorBlock() { return ColorBlock(); }

    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace Engine

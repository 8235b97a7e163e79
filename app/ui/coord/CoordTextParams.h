#pragma once

#include <cstdint>
#include <string>

#include "app/coord/DecoType.h"
#include "app/coord/TextSize.h"
#include "engine/core/Color.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI {

// What the text maker's create button hands over.
struct CoordTextParams {
    Coord::DecoType DecoType = Coord::DecoType::Text;
    // A TextStampType value; a stored number outside the four styles is kept as it is.
    std::int32_t TextType = 0;
    // Empty for a text or hashtag stamp.
    std::string BalloonKey;
    std::string Text;
    // All zero: the style's own colours.
    Engine::Color TextColor;
    Engine::Color TextBgColor;
    Coord::TextSize TextSize = Coord::TextSize::S;
    Brivel::Input::NativeEditText::HAlign TextAlign = Brivel::Input::NativeEditText::HAlign::Center;
    bool IsFlip = false;
};

}  // namespace Tamsine::UI

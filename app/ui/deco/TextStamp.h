#pragma once

#include <string>

#include "app/coord/TextStampType.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine {

namespace UI {
class ExImage;
}

// A text sticker of the outfit picture: its text on a plate, coloured by one of four styles or by
// custom colours.
class TextStamp : public Engine::MonoBehaviour {
public:
    // Texts come from drafts and other users' posts too: longer ones are drawn cut to this many
    // UTF-16 units.
    static constexpr int MaxDrawnTextLength = 1000;

    // Set by the sticker's template.
    Engine::ObjectRef<Brivel::UI::NativeText> text;
    Engine::ObjectRef<UI::ExImage> background;

    // The custom colours win over the style when the text colour is not transparent black; the
    // plate then takes the custom plate colour, whatever it is.
    void Setup(TextStampType type, const std::string& value, Engine::Color customTextColor,
               Engine::Color customBgTextColor);
};

}  // namespace Tamsine

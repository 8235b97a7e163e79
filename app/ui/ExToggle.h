#pragma once

#include "app/audio/UISeType.h"
#include "app/ui/ExButton.h"
#include "engine/ui/Toggle.h"

namespace Tamsine::UI {

// The app's toggle, with a sound for each direction.
class ExToggle : public Engine::Toggle {
public:
    Audio::UISeType onSe = Audio::UISeType::None;
    Audio::UISeType offSe = Audio::UISeType::None;

    // Installs the callback that plays every toggle's sounds; a null callback is ignored.
    static void SetPlaySeMethod(ExButton::PlaySeMethod playSe);
    static const ExButton::PlaySeMethod& PlaySeMethod();
};

}  // namespace Tamsine::UI

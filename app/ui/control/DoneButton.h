#pragma once

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

class ExButton;
class ExImage;

// A confirm button whose picture takes one palette colour while it can be pressed and another
// while it cannot.
class DoneButton : public Engine::MonoBehaviour {
public:
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExImage> buttonImage;
    PaletteColorProperty defaultColor;
    PaletteColorProperty disableColor;

    // The button's clicks; nothing without a button.
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickObs() const;
    // False without a button.
    bool Interactable() const;
    void SetInteractable(bool value);
};

}  // namespace Tamsine::UI

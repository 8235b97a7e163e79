#pragma once

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::StampView {

// One tab button of the picker's header: an "on" and an "off" look over one button.
class StampViewTab : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> offRoot;
    Engine::ObjectRef<Engine::GameObject> onRoot;
    Engine::ObjectRef<ExButton> button;

    ExButton* Button() const { return button.Get(); }
    bool isOn() const;
    void SetIsOn(bool on);
};

}  // namespace Tamsine::UI::StampView

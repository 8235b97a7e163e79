#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Graphic;
}

namespace Tamsine::UI {

// Two sets of graphics of which one shows: the on set while on, the off set while off.
class ToggleGraphic : public Engine::MonoBehaviour {
public:
    std::vector<Engine::ObjectRef<Engine::Graphic>> isOnGraphics;
    std::vector<Engine::ObjectRef<Engine::Graphic>> isOffGraphics;

    // Shows one set and hides the other at once, also while the game is paused.
    void SetIsOn(bool isOn);
};

}  // namespace Tamsine::UI

/*
 * Sets the alpha of both sets with a zero-length fade; the objects themselves stay active, and
 * references that no longer resolve are skipped.
 */
#include "app/ui/control/ToggleGraphic.h"

#include "engine/ui/Graphic.h"

namespace Tamsine::UI {

void ToggleGraphic::SetIsOn(bool isOn) {
    for (const Engine::ObjectRef<Engine::Graphic>& ref : isOnGraphics)
        if (Engine::Graphic* graphic = ref.Get()) graphic->CrossFadeAlpha(isOn ? 1.0f : 0.0f, 0, true);
    for (const Engine::ObjectRef<Engine::Graphic>& ref : isOffGraphics)
        if (Engine::Graphic* graphic = ref.Get()) graphic->CrossFadeAlpha(isOn ? 0.0f : 1.0f, 0, true);
}

}  // namespace Tamsine::UI

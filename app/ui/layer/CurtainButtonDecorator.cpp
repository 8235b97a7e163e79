/*
 * Turns off the tap animation and state transition of a button; null is ignored.
 */
#include "app/ui/layer/CurtainButtonDecorator.h"

namespace Tamsine {

void CurtainButtonDecorator::Decorate(UI::ExButton* button) {
    if (!button) return;
    button->useAnimation = false;
    button->SetTransition(Engine::Selectable::Transition::None);
}

}  // namespace Tamsine

/*
 * Shows a tab as chosen or not by swapping two looks; onRoot's active flag is the state itself.
 */
#include "app/ui/stamp/StampViewTab.h"

namespace Tamsine::UI::StampView {

bool StampViewTab::isOn() const {
    Engine::GameObject* on = onRoot.Get();
    return on && on->activeSelf();
}

void StampViewTab::SetIsOn(bool on) {
    if (Engine::GameObject* go = onRoot.Get()) go->SetActive(on);
    if (Engine::GameObject* go = offRoot.Get()) go->SetActive(!on);
}

}  // namespace Tamsine::UI::StampView

/*
 * Uses the check objects themselves as the toggle's state: SetCheck switches them all and
 * IsChecked reads back the first. A tap changes nothing here; it only hands out the toggle, and
 * the listener decides what to check.
 */
#include "app/ui/shop/ClosedShopSortToggle.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

ClosedShopSortToggle::ClosedShopSortToggle() = default;
ClosedShopSortToggle::~ClosedShopSortToggle() = default;

Engine::Rx::Observable<Engine::ObjectRef<ClosedShopSortToggle>> ClosedShopSortToggle::ClickObs() {
    const Engine::ObjectRef<ClosedShopSortToggle> self(this);
    return OnClickAsObservable(button.Get()).Select([self](Engine::Rx::Unit) { return self; });
}

void ClosedShopSortToggle::SetCheck(bool isChecked) {
    for (const Engine::ObjectRef<Engine::GameObject>& check : checkObjectList)
        if (Engine::GameObject* shown = check.Get()) shown->SetActive(isChecked);
}

// With no check objects this stays false even after SetCheck(true), as no separate flag is kept.
bool ClosedShopSortToggle::IsChecked() const {
    if (checkObjectList.empty()) return false;
    const Engine::GameObject* first = checkObjectList.front().Get();
    return first && first->activeSelf();
}

}  // namespace Tamsine::UI
